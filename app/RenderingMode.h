#pragma once

#include <QStringList>
#include <optional>

// How the embedded browser renders, decided before the application object exists.
struct RenderingMode {
    enum class Attribute { None, DesktopOpenGL, SoftwareOpenGL, OpenGLES };

    Attribute attribute = Attribute::None;
    bool fromCommandLine = false;
    bool useDriverBlacklist = false;

    // arguments as main receives them, program name first.
    static RenderingMode choose(const QStringList& arguments, bool isSoftwareRender);
    // Sets the application attribute and the driver blacklist variable.
    void apply() const;
};
