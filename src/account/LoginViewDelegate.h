#pragma once

// Told of a successful login by the login screen; both default to nothing.
class LoginViewDelegate {
public:
    virtual ~LoginViewDelegate() = default;
    virtual void loginDidSuccessed() {}
    virtual void loginDidSuccessedAndDownload() {}
};
