/*
 * Builds the entry document's small row editors from lists of field descriptions. Each public
 * function describes its fields through one helper and hands the list to a common factory, which
 * binds a dialog to the dataset and returns it owned by the caller. The trailer dialog alone gets
 * a further step after it is built, hooking the editors that must hold capitals.
 */
#include "notes_legacy/forms/frm_nf20_entrada_dialogos.h"

#include <QLineEdit>

using zel::ui::CadastroDialogo;
using zel::ui::EditorCadastro;
using T = EditorCadastro::Tipo;

namespace {
// Describes one text editor. Labels are decoded as UTF-8 because they carry accents, while field
// and object names are plain ASCII. For example, "placa" passes "Placa, " and 8, which become its
// mandatory text and maximum length; "n_adicao" passes neither and keeps an empty text and 0.
EditorCadastro texto(const char* rotulo, const char* campo, const char* objeto, const char* obrigatorio = nullptr,
                     int tamanho = 0)
{
    EditorCadastro e{QString::fromUtf8(rotulo), QLatin1String(campo), QLatin1String(objeto), T::Texto,
                     obrigatorio ? QString::fromUtf8(obrigatorio) : QString()};
    e.tamanhoMaximo = tamanho;
    return e;
}

// Every dialog made here gets the same two button object names, so only the dialog's own name
// tells them apart.
std::unique_ptr<CadastroDialogo> criar(zel::db::DataSet* ds, const char* caption, const char* nome,
                                       const QList<EditorCadastro>& editores, QWidget* parent)
{
    auto d = std::make_unique<CadastroDialogo>(ds, QString::fromUtf8(caption), editores, parent,
                                               QStringLiteral("Btn_Salvar"), QStringLiteral("Btn_Cancelar"));
    d->setObjectName(QLatin1String(nome));
    return d;
}

// Does nothing when the field's editor is not a QLineEdit. The editor is also the context object
// of the connection, so the captured pointer cannot be used after the editor is destroyed.
void maiusculas(CadastroDialogo& d, const char* campo)
{
    if (auto* e = qobject_cast<QLineEdit*>(d.editor(QLatin1String(campo))))
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString m = t.toUpper();
            // textEdited is emitted for user edits and not for setText(), so the replacement does
            // not call this handler again.
            if (m != t) {
                // setText() moves the cursor to the end. Typing "a" in front of "BC" leaves the
                // cursor at 1, and without restoring it the next letter would land after "ABC".
                const int pos = e->cursorPosition();
                e->setText(m);
                e->setCursorPosition(pos);
            }
        });
}
} // namespace

std::unique_ptr<CadastroDialogo> CriarFrm_Nf_Di(zel::db::DataSet* di, QWidget* parent)
{
    return criar(di, "DI", "Frm_Nf_Di",
                 {texto("Numero Di", "n_di", "DBEdt_NDi", nullptr, 12), texto("Data da DI", "d_di", "DBEdt_DDi"),
                  texto("Local do desembaraço", "x_loc_desemb", "DBEdt_LocDesemb", nullptr, 60),
                  texto("UF do desembaraço", "uf_desmb", "DBEdt_UfDesemb", nullptr, 2),
                  texto("Data do desembaraço", "d_desemb", "DBEdt_DDesemb"),
                  texto("Código do exportador", "c_exportador", "DBEdt_Exportador", nullptr, 10)},
                 parent);
}

std::unique_ptr<CadastroDialogo> CriarFrm_Nf_Adi(zel::db::DataSet* adi, QWidget* parent)
{
    return criar(adi, "Adição", "Frm_Nf_Adi",
                 {texto("Numero Adição", "n_adicao", "DBEdt_NAdicao"),
                  texto("Codigo Fabricante", "c_fabricante", "DBEdt_Fabricante", nullptr, 10),
                  texto("Desconto", "v_desc_di", "DBEdt_Desconto")},
                 parent);
}

std::unique_ptr<CadastroDialogo> CriarFrm_Nf_Reboque(zel::db::DataSet* reboque, QWidget* parent)
{
    auto d = criar(reboque, "Reboque", "Frm_Nf_Reboque",
                   {texto("Placa", "placa", "DBEdt_Placa", "Placa, ", 8), texto("UF", "uf", "DBEdt_UF", "UF", 2),
                    texto("RNTC", "rntc", "DBEdt_RNTC", nullptr, 20)},
                   parent);
    // The hooks look the editors up by field name, so they come after the dialog is built and must
    // use the names listed above.
    maiusculas(*d, "placa");
    maiusculas(*d, "uf");
    return d;
}

std::unique_ptr<CadastroDialogo> CriarFrm_Nf_obsfisco(zel::db::DataSet* obs, QWidget* parent)
{
    return criar(obs, "Obs Fisco", "Frm_Nf_obsfisco",
                 {texto("Campo", "campo", "DBEdt_Campo", "Campo, ", 20), texto("Texto", "texto", "DBEdt_Texto", "Texto", 60)},
                 parent);
}

std::unique_ptr<CadastroDialogo> CriarFrm_Nf_obscont(zel::db::DataSet* obs, QWidget* parent)
{
    return criar(obs, "Obs Contribuinte", "Frm_Nf_obscont",
                 {texto("Campo", "campo", "DBEdt_Campo", "Campo, ", 20), texto("Texto", "texto", "DBEdt_Texto", "Texto", 60)},
                 parent);
}
