#pragma once
// Base of the pack's components: a component may have an owner, which frees it together with
// itself. Components are neither copied nor moved.
#include <QString>

#include <vector>

class TVorqComponent {
public:
    explicit TVorqComponent(TVorqComponent* AOwner = nullptr);
    virtual ~TVorqComponent();
    TVorqComponent(const TVorqComponent&) = delete;
    TVorqComponent& operator=(const TVorqComponent&) = delete;

    TVorqComponent* Owner() const { return owner_; }
    // Name and version of the pack, as shown by the designers' about box.
    QString About() const { return QStringLiteral("Vorq DFe"); }

private:
    TVorqComponent* owner_ = nullptr;
    std::vector<TVorqComponent*> owned_;
};
