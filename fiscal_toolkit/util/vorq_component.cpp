#include "fiscal_toolkit/util/vorq_component.h"

#include <algorithm>

TVorqComponent::TVorqComponent(TVorqComponent* AOwner) : owner_(AOwner)
{
    if (owner_)
        owner_->owned_.push_back(this);
}

TVorqComponent::~TVorqComponent()
{
    // Owned components go first, newest first; each one unlinks itself.
    while (!owned_.empty()) {
        TVorqComponent* c = owned_.back();
        owned_.pop_back();
        c->owner_ = nullptr;
        delete c;
    }
    if (owner_) {
        auto& irmaos = owner_->owned_;
        irmaos.erase(std::remove(irmaos.begin(), irmaos.end(), this), irmaos.end());
    }
}
