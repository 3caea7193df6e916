#pragma once
// The users list as a list frame of the registrations area ("Login").
#include <QWidget>

class TFrm_Login;

class TFrame_Login : public QWidget {
    Q_OBJECT
public:
    explicit TFrame_Login(QWidget* parent = nullptr);
    TFrm_Login* lista;
    Q_INVOKABLE QString getTitulo() const;
    Q_INVOKABLE void recarregar();
    Q_INVOKABLE void onClose();
};
