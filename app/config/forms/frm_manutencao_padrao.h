#pragma once
// Code/description editor of the sales-order types (vetipped), with the next-code suggestion.
#include "app/config/forms/frm_editor_codigo.h"

class Tfutmanpad_man : public TEditorCodigo {
    Q_OBJECT
public:
    explicit Tfutmanpad_man(QWidget* parent = nullptr);
    // Filled by parametros_manutencao_padrao; the editor always works on vetipped.
    QString arquivo, titulo, tipo_form, tipo_codigo;
    int tam_codigo = 0, tam_descricao = 0;

    void Reset() override;
    void codigoEnter() override;
    void SugerirCodigo();
};

// Copies the six values into the editor's and the search's public fields.
void parametros_manutencao_padrao(Tfutmanpad_man& f, const QString& arquivo, const QString& titulo,
                                  const QString& tipo_form, const QString& tipo_codigo, int tam_codigo,
                                  int tam_descricao);
class Tfutpespad_pes;
void parametros_pesquisa_padrao(Tfutpespad_pes& f, const QString& arquivo, const QString& titulo,
                                const QString& tipo_form, const QString& tipo_codigo, int tam_codigo,
                                int tam_descricao);
