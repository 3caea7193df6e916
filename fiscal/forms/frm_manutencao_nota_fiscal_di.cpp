/*
 * Builds four small editing dialogs over datasets of the shared fiscal data module: import
 * declaration, addition, export and batch. Each constructor picks its dataset as DsPrincipal and
 * binds its controls to fields of it, so what the user types goes to the dataset's current row and
 * not to copies held by the form. The first three only lay out fields. The batch form also adapts
 * itself to the note and the product in AoPreparar, fills fields from a stock search in
 * PesquisarLote, and checks the row in AntesSalvar; the last two rely on the state that AoPreparar
 * leaves.
 */
#include "fiscal/forms/frm_manutencao_nota_fiscal_di.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/estoque_nf.h"
#include "fiscal/forms/controles_nf.h"
#include "platform/db/connection.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_lote_produto_estoque.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::Seguro;

namespace {

TDMManutencaoFiscal& dm()
{
    return DMManutencaoFiscal();
}

// The two lists are paired by position: the text at index n is shown and the value at index n is
// stored, so both must keep the same length and order. The object name is "cbx" plus the field
// name, for example cbxNFD_TPVIATRANSP.
zel::ui::DBComboBox* lista(QWidget* pai, DataSet* ds, const QString& campo, const QStringList& itens,
                           const QStringList& valores)
{
    auto* cb = new zel::ui::DBComboBox(pai);
    cb->setObjectName(QStringLiteral("cbx") + campo);
    cb->bind(ds, campo, itens, valores);
    return cb;
}

zel::ui::DBComboBox* estados(QWidget* pai, DataSet* ds, const QString& campo)
{
    // The blank first entry lets the user leave the state unset. An empty state dataset gives a
    // list with just this entry.
    QStringList itens{QString()};
    // The rows are read once, while the dialog is being constructed, so the state dataset must
    // already be loaded by then; rows added later don't appear in an open dialog.
    DataSet* e = dm().cdsEstado;
    for (int i = 0; i < e->recordCount(); ++i)
        itens << e->valueAt(i, QStringLiteral("Descricao")).toString();
    // The same list serves as texts and values: the description shown is exactly what goes into
    // the field.
    return lista(pai, ds, campo, itens, itens);
}

// Shows the message first and then throws, because the exception is built without any text. It
// doesn't return, so a check that calls it needs no else or return, and nothing after a failed
// check runs.
[[noreturn]] void recusar(const QString& texto)
{
    zel::ui::Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}

} // namespace

TfrmManutencaoNotaFiscalDI::TfrmManutencaoNotaFiscalDI(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalDI"));
    setWindowTitle(QStringLiteral("Documento de Importação"));
    DataSet* ds = dm().cdsNotaFiscalDI;
    DsPrincipal = ds;
    auto* l = new QVBoxLayout(Panel2);
    auto* f = new QFormLayout;
    // Shorthand for the plain fields of the upper part, all parented to Panel2. The fields in the
    // transport group call CampoNF directly because their parent is the group box.
    auto c = [&](const char* campo) { return CampoNF(Panel2, ds, QLatin1String(campo)); };
    f->addRow(QStringLiteral("Número DI"), c("NFD_NDI"));
    f->addRow(QStringLiteral("Data de Registro"), c("NFD_DDI"));
    f->addRow(QStringLiteral("Local de Desembarque"), c("NFD_XLOCDESEMB"));
    f->addRow(QStringLiteral("UF Desembaraço"), estados(Panel2, ds, QStringLiteral("NFD_UFDESEMB")));
    f->addRow(QStringLiteral("Data do Desembaraço"), c("NFD_DDESEMB"));
    f->addRow(QStringLiteral("Código Exportador"), c("NFD_CEXPORTADOR_PRT_ID"));
    f->addRow(QStringLiteral("Número do Ato Concessório do regime Drawback"), c("NFD_NUM_ACDRAW"));
    l->addLayout(f);
    auto* transporte = new QGroupBox(QStringLiteral(" Transporte: "), Panel2);
    auto* ft = new QFormLayout(transporte);
    // Thirteen texts against thirteen values, blank included: choosing "4 - Aérea" at index 4
    // stores "4", and "10 - Entrada/Saída ficta" at index 10 stores "10". A new option has to be
    // added to both lists at the same position.
    ft->addRow(QStringLiteral("Via de Transporte"),
               lista(transporte, ds, QStringLiteral("NFD_TPVIATRANSP"),
                     {QString(), QStringLiteral("1 - Marítima"), QStringLiteral("2 - Fluvial"), QStringLiteral("3 - Lacustre"),
                      QStringLiteral("4 - Aérea"), QStringLiteral("5 - Postal"), QStringLiteral("6 - Ferroviária"),
                      QStringLiteral("7 - Rodoviária"), QStringLiteral("8 - Conduto / Rede Transmissão"),
                      QStringLiteral("9 - Meios Próprios"), QStringLiteral("10 - Entrada/Saída ficta"),
                      QStringLiteral("11 - Courier"), QStringLiteral("12 - Em mãos (Handcarry)")},
                     {QString(), "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
    ft->addRow(QStringLiteral("Valor AFRMM"), CampoNF(transporte, ds, QStringLiteral("NFD_VAFRMM")));
    ft->addRow(QStringLiteral("Intermediação"),
               lista(transporte, ds, QStringLiteral("NFD_TPINTERMEDIO"),
                     {QString(), QStringLiteral("1 - Importação por conta própria"),
                      QStringLiteral("2 - Importação por conta e ordem"), QStringLiteral("3 - Importação por encomenda")},
                     {QString(), "1", "2", "3"}));
    ft->addRow(QStringLiteral("CNPJ"), CampoNF(transporte, ds, QStringLiteral("NFD_CNPJ")));
    ft->addRow(QStringLiteral("UF Terceiro"), estados(transporte, ds, QStringLiteral("NFD_UFTERCEIRO")));
    l->addWidget(transporte);
    FCampoFocoInicial = QStringLiteral("NFD_NDI");
    resize(560, 520);
}

// Edits one addition row, with no logic beyond the bindings. The layout is set straight on Panel2,
// since there is no second group to stack below it.
TfrmManutencaoNotaFiscalAdicao::TfrmManutencaoNotaFiscalAdicao(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalAdicao"));
    setWindowTitle(QStringLiteral("Adição"));
    DataSet* ds = dm().cdsNotaFiscalAdicao;
    DsPrincipal = ds;
    auto* f = new QFormLayout(Panel2);
    f->addRow(QStringLiteral("Número da Adição"), CampoNF(Panel2, ds, QStringLiteral("NFA_NADICAO")));
    f->addRow(QStringLiteral("Sequencial do Item"), CampoNF(Panel2, ds, QStringLiteral("NFA_NSEQADICC")));
    f->addRow(QStringLiteral("Fabricante Estrangeiro"), CampoNF(Panel2, ds, QStringLiteral("NFA_CFABRICANTE")));
    f->addRow(QStringLiteral("Desconto do Item"), CampoNF(Panel2, ds, QStringLiteral("NFA_VDESCDI")));
    FCampoFocoInicial = QStringLiteral("NFA_NADICAO");
    resize(460, 260);
}

TfrmManutencaoNotaFiscalExportacao::TfrmManutencaoNotaFiscalExportacao(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalExportacao"));
    setWindowTitle(QStringLiteral("Nota Fiscal - Exportação"));
    DataSet* ds = dm().cdsNotaFiscalExportacao;
    DsPrincipal = ds;
    auto* f = new QFormLayout(Panel2);
    auto* codigo = CampoNF(Panel2, ds, QStringLiteral("NFX_ID"), QStringLiteral("edtCodigo"), true);
    codigo->setMaximumWidth(90);
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QStringLiteral("Drawback"), CampoNF(Panel2, ds, QStringLiteral("NFX_NDRAW")));
    f->addRow(QStringLiteral("Número do Registro de Exportação"), CampoNF(Panel2, ds, QStringLiteral("NFX_NRE")));
    f->addRow(QStringLiteral("Chave de Acesso"), CampoNF(Panel2, ds, QStringLiteral("NFX_CHNFE")));
    f->addRow(QStringLiteral("Quantidade do Item"), CampoNF(Panel2, ds, QStringLiteral("NFX_QEXPORT")));
    // The focus starts on the second row of the form, past the code field.
    FCampoFocoInicial = QStringLiteral("NFX_NDRAW");
    resize(520, 300);
}

// ------------------------------------------------------------------------- batches

std::function<QString(int, int)>& TfrmManutencaoNotaFiscalLote::EscolherLote()
{
    // Held in a function static, so a replacement assigned through the returned reference applies
    // to every batch form until it is assigned again. The default takes the product and the batch
    // row's id, and returns an empty string when the search isn't accepted.
    static std::function<QString(int, int)> f = [](int produto, int codigoLote) {
        TfrmLoteProdutoEstoque p;
        p.FCodigoProduto = produto;
        p.FCodigoNotaFiscalItemLote = codigoLote;
        p.FVisualizar = false;
        if (p.Executar() != QDialog::Accepted)
            return QString();
        // The search dialog hands nothing back itself: the choice is the row on which the stock
        // module's dataset stands once the dialog is accepted.
        return DM_Estoque().CDS_Lote_Produto_Estoque->value(QStringLiteral("lote")).toString();
    };
    return f;
}

// Creates both panels up front, since the direction of the note isn't looked at until AoPreparar,
// which shows one and hides the other. For the same reason the first focus is chosen there and not
// here.
TfrmManutencaoNotaFiscalLote::TfrmManutencaoNotaFiscalLote(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalLote"));
    setWindowTitle(QStringLiteral("Lote da Nota Fiscal"));
    DataSet* ds = dm().cdsNotaFiscalLote;
    DsPrincipal = ds;
    auto* l = new QVBoxLayout(Panel2);
    // Builds an edit with its "..." button and hands both back through the reference parameters,
    // which are the form's members. Both panels' edits are bound to NFL_LOTE, so whichever panel
    // is visible writes the same field.
    auto loteComBusca = [&](QWidget* pai, zel::ui::DBEdit*& e, QPushButton*& b, const char* nome, const char* botao) {
        auto* w = new QWidget(pai);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        e = CampoNF(w, ds, QStringLiteral("NFL_LOTE"), QLatin1String(nome));
        b = new QPushButton(QStringLiteral("..."), w);
        b->setObjectName(QLatin1String(botao));
        b->setFixedWidth(28);
        h->addWidget(e, 1);
        h->addWidget(b);
        return w;
    };
    pnlEntrada = new QGroupBox(QStringLiteral(" Lote: "), Panel2);
    pnlEntrada->setObjectName(QStringLiteral("pnlEntrada"));
    auto* fe = new QFormLayout(pnlEntrada);
    fe->addRow(QStringLiteral("Lote"), loteComBusca(pnlEntrada, edtLoteEntrada, btnPesquisarLoteEntrada, "edtLoteEntrada",
                                                    "btnPesquisarLoteEntrada"));
    edtQuantidadeEntrada = CampoNF(pnlEntrada, ds, QStringLiteral("NFL_QUANTIDADE"), QStringLiteral("edtQuantidadeEntrada"));
    edtFabricacao = CampoNF(pnlEntrada, ds, QStringLiteral("NFL_DATA_FABRICACAO"), QStringLiteral("edtFabricacao"));
    edtVencimento = CampoNF(pnlEntrada, ds, QStringLiteral("NFL_DATA_VENCIMENTO"), QStringLiteral("edtVencimento"));
    edtPrecoMaximo = CampoNF(pnlEntrada, ds, QStringLiteral("NFL_PRECO_MAXIMO"), QStringLiteral("edtPrecoMaximo"));
    fe->addRow(QStringLiteral("Quantidade"), edtQuantidadeEntrada);
    fe->addRow(QStringLiteral("Fabricação"), edtFabricacao);
    fe->addRow(QStringLiteral("Vencimento"), edtVencimento);
    fe->addRow(QStringLiteral("Preço Máximo Consumidor"), edtPrecoMaximo);
    pnlSaida = new QGroupBox(QStringLiteral(" Lote: "), Panel2);
    pnlSaida->setObjectName(QStringLiteral("pnlSaida"));
    auto* fs = new QFormLayout(pnlSaida);
    fs->addRow(QStringLiteral("Lote"),
               loteComBusca(pnlSaida, edtLoteSaida, btnPesquisarLoteSaida, "edtLoteSaida", "btnPesquisarLoteSaida"));
    // Bound to the same NFL_QUANTIDADE as the entry panel's edit, which lets AntesSalvar read the
    // quantity without asking which panel is in use.
    edtQuantidadeSaida = CampoNF(pnlSaida, ds, QStringLiteral("NFL_QUANTIDADE"), QStringLiteral("edtQuantidadeSaida"));
    fs->addRow(QStringLiteral("Quantidade"), edtQuantidadeSaida);
    l->addWidget(pnlEntrada);
    l->addWidget(pnlSaida);
    l->addStretch();
    connect(btnPesquisarLoteEntrada, &QPushButton::clicked, this, Seguro([this] { PesquisarLote(); }));
    connect(btnPesquisarLoteSaida, &QPushButton::clicked, this, Seguro([this] { PesquisarLote(); }));
    resize(460, 320);
}

// Works out the note's direction and the product's class and batch control, then sets up the
// panels from them. It needs the note and the item datasets to stand on the rows that own this
// batch.
void TfrmManutencaoNotaFiscalLote::AoPreparar()
{
    auto& d = dm();
    // Anything other than 1 counts as an entry, including a null type, which converts to 0.
    RegistroEntrada = d.cdsNotaFiscal->value(QStringLiteral("NFE_TPNF")).toInt() != 1;
    const int produto = d.cdsNotaFiscalItem->value(QStringLiteral("NFI_PRD_ID")).toInt();
    // Cleared first so that a product that isn't found is treated as neither a medicine nor batch
    // controlled, instead of keeping the answers of an earlier one.
    FControlaLote.clear();
    FClasseProduto.clear();
    if (auto p = d.GetProduto(produto); p && !p->isEmpty()) {
        FControlaLote = p->value(QStringLiteral("controlar_lote")).toString();
        FClasseProduto = p->value(QStringLiteral("classe_produto")).toString();
    }
    const bool medicamento = FClasseProduto == QLatin1String("M");
    // Medicines use the fuller panel even on exit, because their dates and maximum price are
    // required there too. An exit of class "M" shows pnlEntrada; an exit of any other class shows
    // pnlSaida.
    const bool entradaVisivel = RegistroEntrada || medicamento;
    pnlEntrada->setVisible(entradaVisivel);
    pnlSaida->setVisible(!entradaVisivel);
    btnPesquisarLoteEntrada->setVisible(false);
    // All three conditions are needed. An exit of class "M" with control "S" locks the fields,
    // while the same exit with control "N" leaves them open for typing.
    const bool travado = !RegistroEntrada && medicamento && FControlaLote == QLatin1String("S");
    // The quantity edit is left out on purpose of the list: it stays open even when the batch data
    // is locked. Passing !travado also reopens the fields when the form is prepared again for an
    // unlocked case.
    for (QWidget* w : {static_cast<QWidget*>(edtLoteEntrada), static_cast<QWidget*>(edtFabricacao),
                       static_cast<QWidget*>(edtVencimento), static_cast<QWidget*>(edtPrecoMaximo)})
        w->setEnabled(!travado);
    // A medicine leaving with controlled batches takes its data from the search.
    btnPesquisarLoteEntrada->setVisible(travado);
    (entradaVisivel ? (travado ? static_cast<QWidget*>(btnPesquisarLoteEntrada) : edtLoteEntrada) : edtLoteSaida)
        ->setFocus();
}

// Puts the batch chosen in the search into the row. Both search buttons lead here, and it depends
// on the direction, class and control found by AoPreparar.
void TfrmManutencaoNotaFiscalLote::PesquisarLote()
{
    auto& d = dm();
    DataSet* ds = DsPrincipal;
    const int produto = d.cdsNotaFiscalItem->value(QStringLiteral("NFI_PRD_ID")).toInt();
    const QVariant id = ds->value(QStringLiteral("NFL_ID"));
    // A row with no id yet is passed as -1.
    const QString lote = EscolherLote()(produto, id.isNull() ? -1 : id.toInt());
    if (lote.isEmpty())
        return;
    // The row may only be in browse state when the button is pressed, so it is put into edit
    // before the first write. This comes after the test for an empty choice, so giving up the
    // search leaves the row untouched.
    if (!ds->editing())
        ds->edit();
    ds->setValue(QStringLiteral("NFL_LOTE"), lote);
    // The same case in which AoPreparar locks the fields: the user can't type the dates and price,
    // so they are copied from the stock details. In other cases only the batch changes and typed
    // values stay. When no details are found, the three fields keep what they had.
    if (!RegistroEntrada && FClasseProduto == QLatin1String("M") && FControlaLote == QLatin1String("S")) {
        auto detalhes = zel::fiscal::GetLoteDetalhes(lote, produto);
        if (detalhes && !detalhes->isEmpty()) {
            ds->setValue(QStringLiteral("NFL_DATA_VENCIMENTO"), detalhes->value(QStringLiteral("VENCIMENTO")));
            ds->setValue(QStringLiteral("NFL_PRECO_MAXIMO"), detalhes->value(QStringLiteral("PRECO")));
            ds->setValue(QStringLiteral("NFL_DATA_FABRICACAO"), detalhes->value(QStringLiteral("FABRICACAO")));
        }
    }
}

// Checks run from the cheapest to the most specific, and the first failure ends the save through
// recusar, so the user sees one message at a time.
void TfrmManutencaoNotaFiscalLote::AntesSalvar()
{
    DataSet* ds = DsPrincipal;
    if (ds->value(QStringLiteral("NFL_LOTE")).toString().trimmed().isEmpty())
        recusar(QStringLiteral("O Lote é de preenchimento obrigatório. Favor verificar."));
    // A null quantity converts to 0 and is refused here as well, so the balance tests below work
    // with a positive number.
    const double quantidade = ds->value(QStringLiteral("NFL_QUANTIDADE")).toDouble();
    if (quantidade <= 0)
        recusar(QStringLiteral("A quantidade deverá ser maior que zero. Favor verificar."));
    const int produto = dm().cdsNotaFiscalItem->value(QStringLiteral("NFI_PRD_ID")).toInt();
    const QVariant id = ds->value(QStringLiteral("NFL_ID"));
    // The balance is asked for with this row's own id, or -1 when it has none, together with the
    // product and the batch text as it stands in the row.
    const double b = DM_Estoque().GetEstoqueLote(produto, id.isNull() ? -1 : id.toInt(),
                                                 ds->value(QStringLiteral("NFL_LOTE")).toString());
    const bool medicamento = FClasseProduto == QLatin1String("M");
    auto vazio = [ds](const char* c) { return ds->field(QLatin1String(c)).isNull(); };
    // The flag avoids repeating the expiry test: entries have already made it for every product,
    // so they pass false, while exits require the date of medicines only and pass true. A null
    // price converts to 0 and is refused.
    auto verificarMedicamento = [&](bool comVencimento) {
        if (comVencimento && vazio("NFL_DATA_VENCIMENTO"))
            recusar(QStringLiteral("A Data de Vencimento é de preenchimento obrigatório. Favor verificar."));
        if (vazio("NFL_DATA_FABRICACAO"))
            recusar(QStringLiteral("A Data de Fabricação é de preenchimento obrigatório. Favor verificar."));
        if (ds->value(QStringLiteral("NFL_PRECO_MAXIMO")).toDouble() <= 0)
            recusar(QStringLiteral("O Preço Máximo Consumidor deverá ser maior que zero. Favor verificar."));
    };
    const QString negativo =
        QStringLiteral("A quantidade do lote ficará negativo caso salve o registro. Favor verificar.");
    // An entry adds to the balance and can still be refused: with -10 in stock, an entry of 4
    // leaves -6. Reaching exactly zero is accepted.
    if (RegistroEntrada) {
        if (vazio("NFL_DATA_VENCIMENTO"))
            recusar(QStringLiteral("A Data de Vencimento é de preenchimento obrigatório. Favor verificar."));
        if (b + quantidade < 0)
            recusar(negativo);
        if (medicamento)
            verificarMedicamento(false);
    } else {
        // An exit subtracts: with 5 in stock, 8 gives -3 and is refused, while 5 gives 0 and
        // passes.
        if (b - quantidade < 0)
            recusar(negativo);
        if (medicamento)
            verificarMedicamento(true);
    }
}
