/*
 * Builds the instalments of a document in a working data set that the caller supplies, and lets
 * the user change them one by one. Two panels share the same place: the generator collects the
 * total, count, frequency and first due date and hands them to GerarParcelasNF20, and on success
 * the list panel takes over. Adding and editing go through one dialog that works on the same data
 * set. Nothing here saves to the database, so the owner of the data set reads the result from it.
 */
#include "notes_legacy/forms/frame_parcelas_nf_20.h"

#include "app/formatacao.h"
#include "notes_legacy/forms/frm_estoque_mp_update_parcelas.h"
#include "notes_legacy/parcelas_nf_20.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace {
// The edit belongs to dono, which deletes it; the object name is what lets the widget be found by
// name.
QLineEdit* caixa(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    return e;
}

QPushButton* botao(QWidget* dono, const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto, dono);
    b->setObjectName(QLatin1String(nome));
    return b;
}
} // namespace

// The constructor ends by calling Novo, which recreates the working copy. Existing instalments
// must therefore be loaded after the frame is built, followed by MostrarLista. Both data sets are
// only pointed to and must outlive the frame; documentos may be null.
TFrame_Parcelas_NF20::TFrame_Parcelas_NF20(DataSet* parcelas, DataSet* documentos, bool pedeDocumento,
                                           QWidget* parent)
    : QWidget(parent), parcelas_(parcelas), documentos_(documentos), pedeDocumento_(pedeDocumento)
{
    setObjectName(QStringLiteral("Frame_Parcelas_NF20"));
    auto* raiz = new QVBoxLayout(this);

    Pnl_Gerador = new QGroupBox(QStringLiteral("Parcelas"), this);
    Pnl_Gerador->setObjectName(QStringLiteral("Pnl_Gerador"));
    auto* f = new QFormLayout(Pnl_Gerador);
    Edt_Total = caixa(Pnl_Gerador, "Edt_Total");
    f->addRow(QStringLiteral("Total"), Edt_Total);
    Edt_NumeroParcelas = caixa(Pnl_Gerador, "Edt_NumeroParcelas");
    Edt_ValorParcela = caixa(Pnl_Gerador, "Edt_ValorParcela");
    Edt_ValorParcela->setReadOnly(true);
    auto* linha = new QHBoxLayout;
    linha->addWidget(Edt_NumeroParcelas);
    linha->addWidget(Edt_ValorParcela);
    f->addRow(QStringLiteral("Número de Parcelas"), linha);
    CB_Frequencia = new QComboBox(Pnl_Gerador);
    CB_Frequencia->setObjectName(QStringLiteral("CB_Frequencia"));
    // The position in this list is what Btn_GerarParcelasClick passes on as the frequency, so the
    // order of FrequenciaDescricao carries meaning.
    for (const QString& d : FrequenciaDescricao)
        CB_Frequencia->addItem(d);
    f->addRow(QStringLiteral("Frequência"), CB_Frequencia);
    Edt_Vencimento = caixa(Pnl_Gerador, "Edt_Vencimento");
    f->addRow(QStringLiteral("Vencimento 1° Parcela"), Edt_Vencimento);
    Edt_NumeroInicial = caixa(Pnl_Gerador, "Edt_NumeroInicial");
    f->addRow(QStringLiteral("Numero Inicial"), Edt_NumeroInicial);
    // Stays null when no document type is asked for; Novo and Btn_GerarParcelasClick test for this
    // before touching it.
    DBLCB_Documento = nullptr;
    if (pedeDocumento_) {
        DBLCB_Documento = new QComboBox(Pnl_Gerador);
        DBLCB_Documento->setObjectName(QStringLiteral("DBLCB_Documento"));
        f->addRow(QStringLiteral("Documento"), DBLCB_Documento);
    }
    Btn_GerarParcelas = botao(Pnl_Gerador, QStringLiteral("Gerar Parcelas"), "Btn_GerarParcelas");
    f->addRow(QString(), Btn_GerarParcelas);
    raiz->addWidget(Pnl_Gerador);

    Pnl_Lista = new QGroupBox(QStringLiteral("Parcelas"), this);
    Pnl_Lista->setObjectName(QStringLiteral("Pnl_Lista"));
    auto* l = new QVBoxLayout(Pnl_Lista);
    DBGrid_Parcelas = new zel::ui::DBGrid(Pnl_Lista);
    DBGrid_Parcelas->setObjectName(QStringLiteral("DBGrid_Parcelas"));
    DBGrid_Parcelas->bind(parcelas_, {{QStringLiteral("nome_doc"), QStringLiteral("Documento")},
                                      {QStringLiteral("numero"), QStringLiteral("Número")},
                                      {QStringLiteral("vencimento"), QStringLiteral("Vencimento")},
                                      {QStringLiteral("valor"), QStringLiteral("Valor")},
                                      {QStringLiteral("obs"), QStringLiteral("Obs")}});
    l->addWidget(DBGrid_Parcelas);
    auto* botoes = new QHBoxLayout;
    Btn_Novo = botao(Pnl_Lista, QStringLiteral("Novo"), "Btn_Novo");
    Btn_Editar = botao(Pnl_Lista, QStringLiteral("Editar"), "Btn_Editar");
    Btn_Excluir = botao(Pnl_Lista, QStringLiteral("Excluir"), "Btn_Excluir");
    Btn_LimparTudo = botao(Pnl_Lista, QStringLiteral("Limpara Tudo"), "Btn_LimparTudo");
    for (QPushButton* b : {Btn_Novo, Btn_Editar, Btn_Excluir, Btn_LimparTudo})
        botoes->addWidget(b);
    l->addLayout(botoes);
    raiz->addWidget(Pnl_Lista);

    connect(Btn_GerarParcelas, &QPushButton::clicked, this, &TFrame_Parcelas_NF20::Btn_GerarParcelasClick);
    connect(Btn_Novo, &QPushButton::clicked, this, &TFrame_Parcelas_NF20::Btn_NovoClick);
    connect(Btn_Editar, &QPushButton::clicked, this, &TFrame_Parcelas_NF20::Btn_EditarClick);
    connect(Btn_Excluir, &QPushButton::clicked, this, &TFrame_Parcelas_NF20::Btn_ExcluirClick);
    connect(Btn_LimparTudo, &QPushButton::clicked, this, &TFrame_Parcelas_NF20::Btn_LimparTudoClick);
    // textEdited fires only for typing, not for setText, and only the count is connected. Code
    // that fills in the total or the count has to call AtualizarPrevia itself to refresh the
    // preview.
    connect(Edt_NumeroParcelas, &QLineEdit::textEdited, this, &TFrame_Parcelas_NF20::AtualizarPrevia);
    // The first due date takes the "99/99/9999" mask as it is typed, the caret at its end.
    connect(Edt_Vencimento, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString m = AplicarMascara(t, QStringLiteral("99/99/9999"));
        // setText does not emit textEdited, so writing the masked text back does not call this
        // handler again.
        if (m != t)
            Edt_Vencimento->setText(m);
        Edt_Vencimento->setCursorPosition(int(m.size()));
    });

    Novo();
}

// Exactly one of the two panels is visible after each call, which is what lets them share the
// space.
void TFrame_Parcelas_NF20::mostrar(bool lista)
{
    Pnl_Gerador->setVisible(!lista);
    Pnl_Lista->setVisible(lista);
}

// Resets the working copy, the frequency, the first number and the document choice. Total, count,
// due date and preview keep their text, so a caller starting another document sets those itself.
void TFrame_Parcelas_NF20::Novo()
{
    parcelas_->createDataSet();
    CB_Frequencia->setCurrentIndex(FrequenciaInicialNF20);
    Edt_NumeroInicial->setText(QStringLiteral("1"));
    if (DBLCB_Documento) {
        DBLCB_Documento->clear();
        // The document types are opened only if nobody has opened them yet, and an already open
        // set is used as it stands. The combo is refilled on each call, with the name shown and
        // the id kept as item data.
        if (documentos_ && !documentos_->active())
            documentos_->open();
        if (documentos_)
            for (int i = 0; i < documentos_->recordCount(); ++i)
                DBLCB_Documento->addItem(documentos_->valueAt(i, QStringLiteral("nome")).toString(),
                                         documentos_->valueAt(i, QStringLiteral("id")));
        // Adding the first item to an empty combo box selects it. Without this reset the first
        // document type would count as chosen though the user never picked it.
        DBLCB_Documento->setCurrentIndex(-1);
    }
    mostrar(false);
}

void TFrame_Parcelas_NF20::MostrarLista()
{
    parcelas_->first();
    mostrar(true);
}

void TFrame_Parcelas_NF20::AtualizarPrevia()
{
    Edt_ValorParcela->setText(PreviaParcelaNF20(Edt_Total->text(), Edt_NumeroParcelas->text()));
}

// Copies the fields as typed; turning the text into numbers and dates is left to
// GerarParcelasNF20. Its returned text is the error message, and an empty one means success. After
// an error the generator stays visible with its input, so the user can correct it and try again.
void TFrame_Parcelas_NF20::Btn_GerarParcelasClick()
{
    EntradaParcelasNF20 e;
    e.total = Edt_Total->text();
    e.numeroParcelas = Edt_NumeroParcelas->text();
    e.frequencia = CB_Frequencia->currentIndex();
    e.primeiroVencimento = Edt_Vencimento->text();
    e.numeroInicial = Edt_NumeroInicial->text();
    e.pedeDocumento = pedeDocumento_;
    // With nothing selected the document fields keep their defaults; pedeDocumento tells the
    // generator whether a choice was expected.
    if (DBLCB_Documento && DBLCB_Documento->currentIndex() >= 0) {
        e.idDocumento = DBLCB_Documento->currentData().toInt();
        e.nomeDocumento = DBLCB_Documento->currentText();
    }
    const QString erro = GerarParcelasNF20(e, *parcelas_);
    if (!erro.isEmpty()) {
        Dialogs::instance().warning(erro);
        return;
    }
    MostrarLista();
}

// One dialog serves both adding and editing, and the frame is its parent. Because it is reused,
// each caller runs Preparar before showing it.
TFrm_Estoque_Mp_Update_Parcelas* TFrame_Parcelas_NF20::dialogo()
{
    if (!dialogo_)
        dialogo_ = new TFrm_Estoque_Mp_Update_Parcelas(parcelas_, documentos_, this);
    return dialogo_;
}

// The new record is appended first, so the dialog is prepared on that record and not on the row
// that was current before. This method neither posts nor cancels it.
void TFrame_Parcelas_NF20::Btn_NovoClick()
{
    parcelas_->append();
    dialogo()->Preparar();
    zel::ui::Exibir(dialogo());
}

void TFrame_Parcelas_NF20::Btn_EditarClick()
{
    // Without a current row there is nothing to edit, so the dialog is not opened.
    if (parcelas_->isEmpty())
        return;
    parcelas_->edit();
    dialogo()->Preparar();
    zel::ui::Exibir(dialogo());
}

void TFrame_Parcelas_NF20::Btn_ExcluirClick()
{
    if (parcelas_->isEmpty())
        return;
    if (zel::ui::ConfirmarExclusao())
        parcelas_->remove();
}

// Recreates the working copy and returns to the generator. Novo is not called, so the values typed
// there remain and can be used to generate again.
void TFrame_Parcelas_NF20::Btn_LimparTudoClick()
{
    parcelas_->createDataSet();
    mostrar(false);
}
