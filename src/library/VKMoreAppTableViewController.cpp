#include "library/VKMoreAppTableViewController.h"

// Stand-in until the list is built: it closes at once.
VKMoreAppTableViewController::VKMoreAppTableViewController() = default;

VKMoreAppTableViewController::~VKMoreAppTableViewController() = default;

void VKMoreAppTableViewController::show()
{
    hideWithAnimation();
}

void VKMoreAppTableViewController::hideWithAnimation()
{
    deleteLater();
}
