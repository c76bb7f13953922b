#pragma once

#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

using HookLog = std::vector<std::string>;

// A view controller that writes every hook it receives to a log shared by the test.
class HookRecorder : public platform::ui::ViewController {
public:
    HookRecorder(std::string name, HookLog &log)
        : name_(std::move(name))
        , log_(log)
    {
    }
    int loads = 0;

protected:
    void viewDidLoad() override { ++loads; }
    void viewWillAppear(bool) override { log_.push_back(name_ + ":willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ":didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ":willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ":didDisappear"); }

private:
    std::string name_;
    HookLog &log_;
};
