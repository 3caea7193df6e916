#pragma once
// The users list as a list frame of the registrations area ("Login").
#include "platform/ui/tela.h"

#include <QWidget>

class TFrm_Login;

class TFrame_Login : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrame_Login(QWidget* parent = nullptr);
    TFrm_Login* lista;
    QString getTitulo() const override;
    void recarregar() override;
    void onClose() override;
};
