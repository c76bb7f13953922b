#pragma once

// Told that the guide comment composer posted a comment; defaults to nothing.
class VKNewCommentsViewControllerDelegate {
public:
    virtual ~VKNewCommentsViewControllerDelegate() = default;
    virtual void commentDidSuccessed() {}
};
