#pragma once

class LoginViewController;

// How every opener shows the login screen: a black dim view (tag 999) fading
// in over the window, then the screen popping in above it from the middle of
// its bottom edge. The screen removes both when it closes and lets itself go.
class LoginPresenter {
public:
    static void present(LoginViewController *login);
};
