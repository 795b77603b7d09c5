#pragma once

// Base of a private implementation part that points back to its public object.
template <typename Public> class QxtPrivate {
public:
    virtual ~QxtPrivate() = default;

    void setPublic(Public* owner) { publicObject = owner; }
    Public* qxt_p() const { return publicObject; }

private:
    Public* publicObject = nullptr;
};
