#pragma once
// The party and carrier list frames on the registration list pattern, with what the work-area
// controller asks of a list: its title, and a reload (page 1) when it is shown again.
#include "platform/ui/cadastro_lista.h"

class TFrm_ClieFor_Lista : public zel::ui::CadastroLista {
    Q_OBJECT
public:
    TFrm_ClieFor_Lista(const zel::ui::ConfigLista& c, QWidget* parent = nullptr) : CadastroLista(c, parent)
    {
        setWindowTitle(c.titulo);
    }
    Q_INVOKABLE QString getTitulo() const { return CadastroLista::getTitulo(); }
    Q_INVOKABLE void recarregar() { Inicializar(); }
};
