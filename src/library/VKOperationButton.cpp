/*
 * Stores the topic a button opens; the button shares ownership of it.
 */
#include "library/VKOperationButton.h"

#include "core/VKOperation.h"

VKOperationButton::VKOperationButton(QWidget *parent)
    : Button(parent)
{
}

void VKOperationButton::setOperation(std::shared_ptr<VKOperation> operation)
{
    operation_ = std::move(operation);
}
