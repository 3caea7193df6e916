#pragma once
// The party and carrier list frames on the registration list pattern, with what the work-area
// controller asks of a list: its title, and a reload (page 1) when it is shown again.
#include "platform/ui/cadastro_lista.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/protegido.h"

class TFrm_ClieFor_Lista : public zel::ui::CadastroLista {
    Q_OBJECT
public:
    TFrm_ClieFor_Lista(const zel::ui::ConfigLista& c, QWidget* parent = nullptr) : CadastroLista(c, parent)
    {
        setWindowTitle(c.titulo);
    }
    void recarregar() override { Inicializar(); }
    // A double click on a non-empty grid edits its row (customers and suppliers).
    void EditarComDuploClique();
};

inline void TFrm_ClieFor_Lista::EditarComDuploClique()
{
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (!dataSet()->isEmpty())
            Protegido([&] { Btn_EditarClick(); });
    });
}
