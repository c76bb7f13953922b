#pragma once

#include "platform/ui/Button.h"

#include <memory>

class VKOperation;

// A promoted topic's button: it carries its topic and draws nothing of its
// own; the newest list sets its picture and looks.
class VKOperationButton : public platform::ui::Button {
    Q_OBJECT
public:
    explicit VKOperationButton(QWidget *parent = nullptr);

    void setOperation(std::shared_ptr<VKOperation> operation);
    // Null until a topic is set.
    std::shared_ptr<VKOperation> operation() const { return operation_; }

private:
    std::shared_ptr<VKOperation> operation_;
};
