#include "notes_legacy/forms/frm_estoque_mp_update_parcelas.h"

#include "app/formatacao.h"
#include "financial/gerador_parcelas.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QLineEdit>

using zel::ui::EditorCadastro;

namespace {
QList<EditorCadastro> editores(zel::db::DataSet* documentos)
{
    using T = EditorCadastro::Tipo;
    EditorCadastro numero{QStringLiteral("Número"), QStringLiteral("numero"), QStringLiteral("DBEdt_Numero"), T::Texto,
                          QStringLiteral("Número, ")};
    EditorCadastro venc{QStringLiteral("Vencimento"), QStringLiteral("vencimento"),
                        QStringLiteral("DBEdt_Vencimento"), T::Texto, QStringLiteral("Vencimento,")};
    EditorCadastro valor{QStringLiteral("Valor"), QStringLiteral("valor"), QStringLiteral("DBEdt_Valor"), T::Texto,
                         QStringLiteral("Valor,")};
    EditorCadastro doc{QStringLiteral("Documento"), QStringLiteral("id_doc"), QStringLiteral("DBLCB_Documento"),
                       T::Lista};
    doc.lookup = documentos;
    doc.lookupChave = QStringLiteral("id");
    doc.lookupTexto = QStringLiteral("nome");
    EditorCadastro obs{QStringLiteral("Obs"), QStringLiteral("obs"), QStringLiteral("DBEdt_Obs"), T::Texto};
    obs.tamanhoMaximo = 20;
    return {numero, venc, valor, doc, obs};
}
// The look-up is filled from the document types as they are when the dialog is made.
zel::db::DataSet* aberto(zel::db::DataSet* ds)
{
    if (ds && !ds->active())
        ds->open();
    return ds;
}
} // namespace

TFrm_Estoque_Mp_Update_Parcelas::TFrm_Estoque_Mp_Update_Parcelas(zel::db::DataSet* parcelas,
                                                                 zel::db::DataSet* documentos, QWidget* parent)
    : CadastroDialogo(parcelas, QStringLiteral("Cadastro Parcelas"), editores(aberto(documentos)), parent,
                      QStringLiteral("Btn_Salvar"), QStringLiteral("Btn_Cancelar"))
{
    setObjectName(QStringLiteral("Frm_Estoque_Mp_Update_Parcelas"));
    // The due date takes the "99/99/9999" mask while it is typed, the caret kept at the end.
    if (auto* v = qobject_cast<QLineEdit*>(editor(QStringLiteral("vencimento"))))
        connect(v, &QLineEdit::textEdited, v, [v](const QString& t) {
            const QString m = AplicarMascara(t, QStringLiteral("99/99/9999"));
            if (m != t) {
                v->setText(m);
                v->setCursorPosition(int(m.size()));
            }
        });
}

bool TFrm_Estoque_Mp_Update_Parcelas::Validar()
{
    // Money typed with more places than cents is taken at the cent once, as the generator takes a
    // typed total (4,855 is 4,86), before it reaches the row.
    if (auto* v = qobject_cast<QLineEdit*>(editor(QStringLiteral("valor"))))
        if (const auto m = LerValorDigitado(v->text()))
            v->setText(m->Texto(2, false));
    if (!CadastroDialogo::Validar())
        return false;
    QString nome;
    if (auto* c = qobject_cast<QComboBox*>(editor(QStringLiteral("id_doc"))); c && c->currentIndex() >= 0)
        nome = c->currentText();
    dataSet()->setValue(QStringLiteral("nome_doc"), nome);
    return true;
}
