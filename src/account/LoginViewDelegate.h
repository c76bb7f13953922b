#pragma once

// Told of a successful login by the login screen, which asks whether an
// operation is implemented before it sends it; none is by default. Held weakly.
class LoginViewDelegate {
public:
    virtual ~LoginViewDelegate() = default;
    virtual bool implementsLoginDidSuccessed() const { return false; }
    virtual void loginDidSuccessed() {}
    // A login that unlocks a download (the screen's download flag).
    virtual bool implementsLoginDidSuccessedAndDownload() const { return false; }
    virtual void loginDidSuccessedAndDownload() {}
};
