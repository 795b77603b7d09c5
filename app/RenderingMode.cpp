/*
 * choose scans the command line for a rendering switch, falling back to software rendering or the
 * driver blacklist. apply turns the result into a Qt application attribute and an environment
 * variable, so it has to run before the application object is created.
 */
#include "app/RenderingMode.h"

#include <QCoreApplication>

RenderingMode RenderingMode::choose(const QStringList& arguments, bool isSoftwareRender)
{
    RenderingMode mode;
    // Index 0 is the program name; the first recognised switch wins and later ones are ignored, so
    // "-swrast -opengl" picks software OpenGL.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-opengl"))
            mode.attribute = Attribute::DesktopOpenGL;
        else if (argument == QLatin1String("-swrast"))
            mode.attribute = Attribute::SoftwareOpenGL;
        else if (argument == QLatin1String("-angle"))
            mode.attribute = Attribute::OpenGLES;
        else
            continue;
        mode.fromCommandLine = true;
        return mode;
    }
    // Without a switch, the driver blacklist is enabled only when software rendering is not
    // requested.
    if (isSoftwareRender)
        mode.attribute = Attribute::SoftwareOpenGL;
    else
        mode.useDriverBlacklist = true;
    return mode;
}

void RenderingMode::apply() const
{
    switch (attribute) {
    case Attribute::DesktopOpenGL:
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
        break;
    case Attribute::SoftwareOpenGL:
        QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
        break;
    case Attribute::OpenGLES:
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
        break;
    case Attribute::None:
        break;
    }
    if (useDriverBlacklist)
        qputenv("QT_OPENGL_BUGLIST", ":/windows/buglist.json");
}
