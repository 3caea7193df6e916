/*
 * Builds and runs the window that enters, edits or views one incoming invoice: header,
 * instalments, transport, observations and items. The window keeps almost no data itself: its
 * boxes are bound to the datasets of the shared data module DM_NF_20, while the note's rules
 * (totals, freight sharing, checks, saving) are calls into nota_entrada. One window is built on
 * first use and then reused, so both openings reload the lists and the document and run preparar,
 * which resets the flags before the window is shown. Changes to the header come back through its
 * dataset's signals to mostrarCabecalho, which refills the read-only names and totals. Item
 * editing hands over to a second window, and a stored callback brings control back when that
 * window hides. Saving goes through Salvar, which flushes pending typing, validates and then
 * stores, and closeEvent turns the saved id into the dialog's result.
 */
#include "notes_legacy/forms/frm_nf20_entrada.h"

#include "app/formatacao.h"
#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/forms/frm_filtros_nf.h"
#include "notes_legacy/forms/frm_nf20_entrada_dialogos.h"
#include "notes_legacy/forms/frm_nf20_entrada_itens.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/enter_as_tab.h"
#include "registrations/forms/frm_filtro_obs.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_filtro_produto.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

using zel::db::DataSet;
using zel::ui::DBEdit;
using zel::ui::Dialogs;

namespace {

// Fetches the dataset from the data module on each call, so no pointer to it is kept between
// calls.
DataSet& cabecalho() { return *DM_NF_20().CDS_Movimentacao_MP; }
DataSet& itens() { return *DM_NF_20().CDS_TMP_Movimentacao_Itens; }

// The header's current row as the boxes show it (nothing while it has none).
bool temLinha(const DataSet& d) { return d.active() && (d.editing() || !d.isEmpty()); }
// Returns an invalid QVariant when there is no row or no open dataset. Callers rely on what that
// converts to: toString gives an empty text, toInt gives 0 and isNull is true, so they need no
// separate test for a missing row.
QVariant valorCab(const char* campo)
{
    const DataSet& d = cabecalho();
    return temLinha(d) ? d.value(QLatin1String(campo)) : QVariant();
}

// Writes one header column, putting the row in edit first as a bound box would.
void escreverCab(const QString& campo, const QVariant& v)
{
    DataSet& d = cabecalho();
    // Without a row the write is dropped silently, so a caller must not take a return from here as
    // proof that the value was stored.
    if (!temLinha(d))
        return;
    // Writing through here is enough to start an edit of the header, and the state of that edit is
    // what closeEvent later reads to decide whether to ask about saving.
    if (!d.editing())
        d.edit();
    d.setValue(campo, v);
}

// A null amount gives an empty box, which keeps "no value yet" apart from a real zero, shown with
// two decimals.
QString dinheiro(const QVariant& v)
{
    return v.isNull() ? QString() : zel::texto::TextoNumero(v.toDouble(), 2);
}

DBEdit* dbEdit(const char* nome, const char* campo, int tamanho = 0)
{
    auto* e = new DBEdit;
    e->setObjectName(QLatin1String(nome));
    // The default 0 means no limit of its own: the box then keeps the line edit's standard maximum
    // length.
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    // Binding is to the header dataset, so this helper fits header columns and not those of items,
    // trailers or observations.
    e->bind(&cabecalho(), QLatin1String(campo));
    return e;
}

QPushButton* botao(const QString& texto, const char* nome)
{
    auto* b = new QPushButton(texto);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QPushButton* reticencias(const char* nome)
{
    QPushButton* b = botao(QStringLiteral("..."), nome);
    b->setFixedWidth(28);
    return b;
}

// Click focus keeps these boxes out of the Tab order while the mouse can still enter them to
// select and copy the text.
QLineEdit* somenteLeitura(const char* nome = nullptr)
{
    auto* e = new QLineEdit;
    if (nome)
        e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    // Shown like a box that cannot be typed into.
    QPalette p = e->palette();
    // Painting the base in the window's own colour gives the greyed look without disabling the
    // box, which would also stop text selection.
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    e->setPalette(p);
    return e;
}

// An id box with its "..." and, when given, the chosen name beside it.
QHBoxLayout* linhaBusca(QWidget* id, QPushButton* b, QLineEdit* nome = nullptr)
{
    auto* h = new QHBoxLayout;
    // The spare width goes to one widget: to the id box when it stands alone, or to the name box
    // when there is one, and then the id box is capped at 80 pixels.
    h->addWidget(id, nome ? 0 : 1);
    h->addWidget(b);
    if (nome) {
        id->setMaximumWidth(80);
        h->addWidget(nome, 1);
    }
    return h;
}

// Typed text kept in upper case.
void maiusculas(QLineEdit* e)
{
    // textEdited is sent for the user's typing and not for setText, so rewriting the text here
    // does not call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString m = t.toUpper();
        if (m != t) {
            // setText moves the caret to the end, so its position is saved first; otherwise
            // correcting a letter in the middle of a plate would throw the caret to the end at
            // each key.
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        }
    });
}

// The date boxes take the "99/99/9999" mask as they are typed, the caret at the end.
void mascaraData(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // The mask is applied to the whole text after each key, so pasted text is formatted by the
        // same path as typed text.
        const QString m = AplicarMascara(t, QStringLiteral("99/99/9999"));
        if (m != t)
            e->setText(m);
        e->setCursorPosition(int(m.size()));
    });
}

// Column name and label of each read-only total, in display order. The column name is also the key
// into totais_ and the end of the box's object name, so an entry must name a real header column.
const char* const kCamposTotais[][2] = {
    {"base_calc_icms", "Base Calc ICMS"},   {"valor_icms", "Valor ICMS"},
    {"base_calc_icms_sub", "Base Calc. ICMS Sub."}, {"valor_icms_sub", "Valor ICMS Sub."},
    {"valor_total_produtos", "Total Produtos"}, {"valor_seguro", "Valor do Seguro"},
    {"desconto", "Descontos"},              {"valor_ipi", "Valor IPI"},
    {"valor_total_nota", "Total Nota"}};

} // namespace

// Builds every page, creates the helper dialogs and connects the signals, but loads no document;
// that is left to the two openings. The order matters in places: bound boxes connect to their own
// signals before this window does, and the key filter is installed last, once all line edits
// exist.
TFrm_Estoque_MP_Entrada::TFrm_Estoque_MP_Entrada(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_MP_Entrada"));
    setWindowTitle(QStringLiteral("Entrada"));
    TDM_NF_20& dm = DM_NF_20();
    DataSet* mp = dm.CDS_Movimentacao_MP;
    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // --- Nota ---
    pgNota_ = new QWidget;
    auto* gNota = new QHBoxLayout(pgNota_);
    auto* gbGerais = new QGroupBox(QStringLiteral("Dados Gerais"));
    auto* fg = new QFormLayout(gbGerais);
    DBEdt_Numero = dbEdit("DBEdt_Numero", "numero");
    fg->addRow(QStringLiteral("Número Nota"), DBEdt_Numero);
    DBEdt_Serie = dbEdit("DBEdt_Serie", "serie");
    fg->addRow(QStringLiteral("Serie"), DBEdt_Serie);
    Edt_Operacao = somenteLeitura("Edt_Operacao");
    Btn_Operacao = reticencias("Btn_Operacao");
    fg->addRow(QStringLiteral("Operação"), linhaBusca(Edt_Operacao, Btn_Operacao));
    DBEdt_Cliente = dbEdit("DBEdt_Cliente", "id_cliente_fornecedor");
    Edt_NomeCliente = somenteLeitura("Edt_NomeCliente");
    Btn_Cliente = reticencias("Btn_Cliente");
    fg->addRow(QStringLiteral("Fornecedor/Cliente"), linhaBusca(DBEdt_Cliente, Btn_Cliente, Edt_NomeCliente));
    DBEdt_DataEmissao = dbEdit("DBEdt_DataEmissao", "data_emissao", 10);
    fg->addRow(QStringLiteral("Data Emissão"), DBEdt_DataEmissao);
    DBEdt_DataSaida = dbEdit("DBEdt_DataSaida", "data_saida", 10);
    fg->addRow(QStringLiteral("Data Saida"), DBEdt_DataSaida);
    DBEdt_HoraSaida = dbEdit("DBEdt_HoraSaida", "hora_saida", 8);
    fg->addRow(QStringLiteral("Hora Saida"), DBEdt_HoraSaida);
    DBEdt_Chave = dbEdit("DBEdt_Chave", "chave");
    fg->addRow(QStringLiteral("Chave"), DBEdt_Chave);
    DBEdt_Vendedor = dbEdit("DBEdt_Vendedor", "id_vendedor");
    Edt_NomeVendedor = somenteLeitura("Edt_NomeVendedor");
    Btn_Vendedor = reticencias("Btn_Vendedor");
    fg->addRow(QStringLiteral("Vendedor"), linhaBusca(DBEdt_Vendedor, Btn_Vendedor, Edt_NomeVendedor));
    mascaraData(DBEdt_DataEmissao);
    mascaraData(DBEdt_DataSaida);
    gNota->addWidget(gbGerais, 3);

    auto* gbTotais = new QGroupBox(QStringLiteral("Totais"));
    auto* ft = new QFormLayout(gbTotais);
    for (const auto& [campo, rotulo] : kCamposTotais) {
        QLineEdit* e = somenteLeitura();
        e->setObjectName(QStringLiteral("Edt_") + QLatin1String(campo));
        e->setAlignment(Qt::AlignRight);
        // Registered by column name so that mostrarCabecalho can refill all the totals in one
        // loop, without a member for each box.
        totais_.insert(QLatin1String(campo), e);
        ft->addRow(QString::fromUtf8(rotulo), e);
        // Freight and, further down, other expenses are typed by the user, so they are bound boxes
        // placed between the read-only totals and stay out of totais_. Both are tied to the column
        // before them in the table: removing "valor_seguro" or "desconto" from it would leave the
        // matching pointer unset.
        if (QLatin1String(campo) == QLatin1String("valor_seguro")) {
            DBEdt_Frete = dbEdit("DBEdt_Frete", "valor_frete");
            DBEdt_Frete->setAlignment(Qt::AlignRight);
            ft->addRow(QStringLiteral("Valor do Frete"), DBEdt_Frete);
        }
        if (QLatin1String(campo) == QLatin1String("desconto")) {
            DBEdt_OutrasDespesas = dbEdit("DBEdt_OutrasDespesas", "outras_despesas");
            DBEdt_OutrasDespesas->setAlignment(Qt::AlignRight);
            ft->addRow(QStringLiteral("Outras Depesas"), DBEdt_OutrasDespesas);
        }
    }
    gNota->addWidget(gbTotais, 2);
    PageControl->addTab(pgNota_, QStringLiteral("Nota"));

    // --- Fatura ---
    pgFatura_ = new QWidget;
    auto* vf = new QVBoxLayout(pgFatura_);
    auto* topo = new QHBoxLayout;
    auto* gbTipo = new QGroupBox(QStringLiteral("Tipo"));
    auto* ht = new QHBoxLayout(gbTipo);
    Rb_Compra = new QRadioButton(QStringLiteral("Compra"));
    Rb_AtivoPassivo = new QRadioButton(QStringLiteral("Ativo/Passivo"));
    Rb_Despesa = new QRadioButton(QStringLiteral("Despesa"));
    Rb_Compra->setObjectName(QStringLiteral("Rb_Compra"));
    Rb_AtivoPassivo->setObjectName(QStringLiteral("Rb_AtivoPassivo"));
    Rb_Despesa->setObjectName(QStringLiteral("Rb_Despesa"));
    for (QRadioButton* r : {Rb_Compra, Rb_AtivoPassivo, Rb_Despesa})
        ht->addWidget(r);
    topo->addWidget(gbTipo);
    auto* fp = new QFormLayout;
    DBCB_FormaPagamento = new zel::ui::DBComboBox;
    DBCB_FormaPagamento->setObjectName(QStringLiteral("DBCB_FormaPagamento"));
    // The first list is what the user sees and the second what is stored, matched by position:
    // choosing "1 - Prazo" writes "1". The two lists must keep the same length and order.
    DBCB_FormaPagamento->bind(mp, QStringLiteral("forma_pagamento"),
                              {QStringLiteral("0 - A Vista"), QStringLiteral("1 - Prazo"), QStringLiteral("2 - Outras")},
                              {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
    fp->addRow(QStringLiteral("Forma Pagamento"), DBCB_FormaPagamento);
    topo->addLayout(fp);
    vf->addLayout(topo);
    auto* gbDados = new QGroupBox(QStringLiteral("Dados"));
    auto* hd = new QHBoxLayout(gbDados);
    hd->addWidget(new QLabel(QStringLiteral("Plano de Contas")));
    CB_Categoria = new QComboBox;
    CB_Categoria->setObjectName(QStringLiteral("CB_Categoria"));
    CB_CentroCusto = new QComboBox;
    CB_CentroCusto->setObjectName(QStringLiteral("CB_CentroCusto"));
    hd->addWidget(CB_Categoria, 1);
    hd->addWidget(CB_CentroCusto, 1);
    vf->addWidget(gbDados);
    Frame_Parcelas = new TFrame_Parcelas_NF20(dm.CDS_Temp_Parcelas, dm.CDS_Documentos, true);
    vf->addWidget(Frame_Parcelas, 1);
    // Shares the page with the instalment frame. Each opening shows one of the two and hides the
    // other, so both are added to the layout here.
    Lbl_SemFatura = new QLabel(QStringLiteral("Operação selecionada não gera fatura!"));
    Lbl_SemFatura->setObjectName(QStringLiteral("Lbl_SemFatura"));
    Lbl_SemFatura->setAlignment(Qt::AlignCenter);
    Lbl_SemFatura->setFrameShape(QFrame::StyledPanel);
    vf->addWidget(Lbl_SemFatura, 1);
    PageControl->addTab(pgFatura_, QStringLiteral("Fatura"));

    // --- Transporte ---
    auto* pgTransp = new QWidget;
    auto* vt = new QGridLayout(pgTransp);
    auto* ftf = new QFormLayout;
    DBCB_TipoFrete = new zel::ui::DBComboBox;
    DBCB_TipoFrete->setObjectName(QStringLiteral("DBCB_TipoFrete"));
    // The stored code is not the position in the list: "9 - sem frete" is the fourth entry and
    // stores "9".
    DBCB_TipoFrete->bind(mp, QStringLiteral("tipo_frete"),
                         {QStringLiteral("0 - por conta do emitente"), QStringLiteral("1 - por conta do destinatário "),
                          QStringLiteral("2 - por conta de terceiros"), QStringLiteral("9 - sem frete")},
                         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")});
    ftf->addRow(QStringLiteral("Frete"), DBCB_TipoFrete);
    vt->addLayout(ftf, 0, 0, 1, 2);
    // Builds one titled grid with its new, delete and edit buttons; the trailers and both kinds of
    // observation use it. The grid is returned through g into the window's member. The dialog is
    // passed as a function to call later rather than as a pointer, because the dialogs are created
    // further down, after these grids.
    auto grade = [this](const char* titulo, const char* nome, DataSet* ds, const QList<zel::ui::GridColumn>& colunas,
                        zel::ui::DBGrid** g, const char* sufixo, zel::ui::CadastroDialogo* (*dialogo)(TFrm_Estoque_MP_Entrada*)) {
        auto* gb = new QGroupBox(QString::fromUtf8(titulo));
        auto* v = new QVBoxLayout(gb);
        *g = new zel::ui::DBGrid;
        (*g)->setObjectName(QLatin1String(nome));
        (*g)->bind(ds, colunas);
        v->addWidget(*g);
        auto* h = new QHBoxLayout;
        // The joined name is a temporary that lives until the end of this statement, which is long
        // enough because botao copies it into the object name.
        QPushButton* novo = botao(QStringLiteral("Novo"), (QByteArray("Btn_Novo") + sufixo).constData());
        QPushButton* excluir = botao(QStringLiteral("Excluir"), (QByteArray("Btn_Excluir") + sufixo).constData());
        QPushButton* editar = botao(QStringLiteral("Editar"), (QByteArray("Btn_Editar") + sufixo).constData());
        for (QPushButton* b : {novo, excluir, editar})
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
        // The dialog is looked up at the click, when the member is already filled; calling dialogo
        // while the grid is being built would give a null pointer.
        connect(novo, &QPushButton::clicked, this, [this, ds, dialogo] { editarLinha(ds, dialogo(this), true); });
        connect(editar, &QPushButton::clicked, this, [this, ds, dialogo] { editarLinha(ds, dialogo(this), false); });
        connect(excluir, &QPushButton::clicked, this, [this, ds] { excluirLinha(ds); });
        return gb;
    };
    vt->addWidget(grade("Reboque", "DBGrid_Reboque", dm.CDS_TMP_Reboque,
                        {{QStringLiteral("placa"), QStringLiteral("Placa"), 90},
                         {QStringLiteral("uf"), QStringLiteral("UF"), 40},
                         {QStringLiteral("rntc"), QStringLiteral("RNTC"), 140}},
                        &DBGrid_Reboque, "Reboque",
                        [](TFrm_Estoque_MP_Entrada* f) { return f->frmReboque_.get(); }),
                  1, 0, 2, 1);
    auto* gbTransp = new QGroupBox(QStringLiteral("Transportadora"));
    auto* ftr = new QFormLayout(gbTransp);
    DBEdt_Transportadora = dbEdit("DBEdt_Transportadora", "id_transportadora");
    Edt_NomeTransportadora = somenteLeitura("Edt_NomeTransportadora");
    Btn_Transportadora = reticencias("Btn_Transportadora");
    ftr->addRow(QStringLiteral("Transportadora"),
                linhaBusca(DBEdt_Transportadora, Btn_Transportadora, Edt_NomeTransportadora));
    DBEdt_Placa = dbEdit("DBEdt_Placa", "placa_transportadora", 8);
    DBEdt_UF = dbEdit("DBEdt_UF", "uf_transportadora", 2);
    DBEdt_RNTC = dbEdit("DBEdt_RNTC", "rntc_transportadora", 20);
    maiusculas(DBEdt_Placa);
    maiusculas(DBEdt_UF);
    ftr->addRow(QStringLiteral("Placa"), DBEdt_Placa);
    ftr->addRow(QStringLiteral("UF"), DBEdt_UF);
    ftr->addRow(QStringLiteral("RNTC"), DBEdt_RNTC);
    vt->addWidget(gbTransp, 1, 1);
    auto* gbVol = new QGroupBox(QStringLiteral("Volumes"));
    auto* fv = new QFormLayout(gbVol);
    // Each row holds label, column and object name, whereas dbEdit takes the object name before
    // the column, hence v[2] ahead of v[1] in the loop.
    const char* const volumes[][3] = {{"Quantidade", "quantidade_vol", "DBEdt_QuantidadeVol"},
                                      {"Especie", "especie", "DBEdt_Especie"},
                                      {"Marca", "marca", "DBEdt_Marca"},
                                      {"Numeração", "numero_vol", "DBEdt_NumeroVol"},
                                      {"Peso Bruto", "peso_bruto", "DBEdt_PesoBruto"},
                                      {"Peso Liquido", "peso_liquido", "DBEdt_PesoLiquido"}};
    for (const auto& v : volumes)
        fv->addRow(QString::fromUtf8(v[0]), dbEdit(v[2], v[1]));
    vt->addWidget(gbVol, 2, 1);
    PageControl->addTab(pgTransp, QStringLiteral("Transporte"));

    // --- Observações ---
    auto* pgObs = new QWidget;
    auto* vo = new QGridLayout(pgObs);
    const QList<zel::ui::GridColumn> colObs = {{QStringLiteral("campo"), QStringLiteral("Campo"), 120},
                                               {QStringLiteral("texto"), QStringLiteral("Texto"), 260}};
    vo->addWidget(grade("Observação do Contribuinte", "DBGrid_ObsCont", dm.CDS_TMP_obscont, colObs, &DBGrid_ObsCont,
                        "ObsCont", [](TFrm_Estoque_MP_Entrada* f) { return f->frmObsCont_.get(); }),
                  0, 0);
    vo->addWidget(grade("Observação do Fisco", "DBGrid_ObsFisco", dm.CDS_TMP_obsfisco, colObs, &DBGrid_ObsFisco,
                        "ObsFisco", [](TFrm_Estoque_MP_Entrada* f) { return f->frmObsFisco_.get(); }),
                  0, 1);
    auto* gbInf = new QGroupBox(QStringLiteral("Informações Adicionais"));
    auto* hi = new QHBoxLayout(gbInf);
    DBMemo_Informacoes = new zel::ui::DBMemo;
    DBMemo_Informacoes->setObjectName(QStringLiteral("DBMemo_Informacoes"));
    // The odd spelling of the column is used again in AdicionarInformacao; the two must stay
    // equal, since they address the same header column.
    DBMemo_Informacoes->bind(mp, QStringLiteral("informacoes_complemateres"));
    Btn_Informacoes = reticencias("Btn_Informacoes");
    hi->addWidget(DBMemo_Informacoes, 1);
    hi->addWidget(Btn_Informacoes, 0, Qt::AlignTop);
    vo->addWidget(gbInf, 1, 0, 1, 2);
    PageControl->addTab(pgObs, QStringLiteral("Observações"));

    // --- Itens da nota (outside the pages: a closed document's items can still be viewed) ---
    auto* gbItens = new QGroupBox(QStringLiteral("Itens da nota"));
    auto* vi = new QVBoxLayout(gbItens);
    DBGrid_Itens = new zel::ui::DBGrid;
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    DBGrid_Itens->bind(dm.CDS_TMP_Movimentacao_Itens,
                       {{QStringLiteral("nome_produto"), QStringLiteral("Produto"), 220},
                        {QStringLiteral("ncm_sh"), QStringLiteral("NCM/SH"), 80},
                        {QStringLiteral("cst"), QStringLiteral("CST"), 45},
                        {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 80, 4},
                        {QStringLiteral("valor_unitario"), QStringLiteral("Valor Unitario"), 100},
                        {QStringLiteral("desconto"), QStringLiteral("Desconto"), 70},
                        {QStringLiteral("valor_total"), QStringLiteral("Valor Total"), 90},
                        {QStringLiteral("valor_icms"), QStringLiteral("Valor ICMS"), 80},
                        {QStringLiteral("valor_ipi"), QStringLiteral("Valor IPI"), 80}});
    vi->addWidget(DBGrid_Itens);
    auto* bi = new QHBoxLayout;
    Btn_Visualizar = botao(QStringLiteral("Visualizar"), "Btn_Visualizar");
    Btn_NovoItem = botao(QStringLiteral("Novo Item"), "Btn_NovoItem");
    Btn_EditarItem = botao(QStringLiteral("Editar Item"), "Btn_EditarItem");
    Btn_ExcluirItem = botao(QStringLiteral("Excluir Item"), "Btn_ExcluirItem");
    for (QPushButton* b : {Btn_Visualizar, Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem})
        bi->addWidget(b);
    bi->addStretch();
    vi->addLayout(bi);

    Btn_Emitir = botao(QStringLiteral("Emitir"), "Btn_Emitir");
    // Same caption as Btn_Emitir, but the two are never visible together once setEditavel has run:
    // this one belongs to closed documents, the other to editable ones.
    Btn_EmitirFechado = botao(QStringLiteral("Emitir"), "Btn_EmitirFechado");
    Btn_Salvar = botao(QStringLiteral("Salvar"), "Btn_Salvar");
    Btn_Cancelar = botao(QStringLiteral("Cancelar"), "Btn_Cancelar");
    auto* bb = new QHBoxLayout;
    bb->addStretch();
    for (QPushButton* b : {Btn_Emitir, Btn_EmitirFechado, Btn_Salvar, Btn_Cancelar}) {
        // In a QDialog a push button is an auto-default by default, so Enter in a box could press
        // one of these. Switching that off leaves Enter free to move between the boxes.
        b->setAutoDefault(false);
        bb->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl, 3);
    v->addWidget(gbItens, 2);
    v->addLayout(bb);
    resize(980, 720);

    frmItens_ = new TFrm_Estoque_MP_Entrada_Update_Itens(dm, seq_, this);
    // Lets eventFilter see the editor's Hide event, which is how this window learns that an item
    // has been finished.
    frmItens_->installEventFilter(this);
    frmReboque_ = CriarFrm_Nf_Reboque(dm.CDS_TMP_Reboque, this);
    frmObsCont_ = CriarFrm_Nf_obscont(dm.CDS_TMP_obscont, this);
    frmObsFisco_ = CriarFrm_Nf_obsfisco(dm.CDS_TMP_obsfisco, this);

    connect(Btn_Operacao, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_OperacaoClick);
    connect(Btn_Cliente, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_ClienteClick);
    connect(Btn_Vendedor, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_VendedorClick);
    connect(Btn_Transportadora, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_TransportadoraClick);
    connect(Btn_Informacoes, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_InformacoesClick);
    connect(Btn_Visualizar, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_VisualizarClick);
    connect(Btn_NovoItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_NovoItemClick);
    connect(Btn_EditarItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_EditarItemClick);
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_ExcluirItemClick);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &TFrm_Estoque_MP_Entrada::Btn_CancelarClick);
    // The flag is set before close() so that closeEvent does not ask about saving again. When
    // Salvar fails the window stays open with everything typed still in place.
    auto salvarEFechar = [this] {
        if (Salvar()) {
            fechando_ = true;
            close();
        }
    };
    connect(Btn_Salvar, &QPushButton::clicked, this, salvarEFechar);
    connect(Btn_Emitir, &QPushButton::clicked, this, salvarEFechar);
    // The bound box writes the value first (it connected before), then it is shared out.
    connect(DBEdt_Frete, &QLineEdit::editingFinished, this, &TFrm_Estoque_MP_Entrada::RateiaFrete);
    // Other expenses take the same route as freight: one call shares out both amounts from the
    // header.
    connect(DBEdt_OutrasDespesas, &QLineEdit::editingFinished, this, &TFrm_Estoque_MP_Entrada::RateiaFrete);
    for (QRadioButton* r : {Rb_Compra, Rb_AtivoPassivo, Rb_Despesa})
        connect(r, &QRadioButton::toggled, this, [this, r](bool marcado) {
            // A change of choice sends toggled twice, once for the button released and once for
            // the one pressed; only the pressed one may act. Going from Compra to Despesa
            // therefore writes "dre" once. While preparar sets the button from the stored value,
            // carregando_ blocks the handler altogether.
            if (!marcado || carregando_)
                return;
            tipoPlanoContas(r == Rb_Despesa ? QStringLiteral("dre")
                            : r == Rb_AtivoPassivo ? QStringLiteral("ap")
                                                   : QStringLiteral("compra"));
        });
    // A new category resets the cost centre.
    connect(CB_Categoria, &QComboBox::activated, this, [this] {
        // activated is sent for a choice made by the user, not when code fills the list or sets
        // its index, so loading a document does not write these columns.
        escreverCab(QStringLiteral("id_cat_centrocusto"), CB_Categoria->currentData());
        escreverCab(QStringLiteral("id_centrocusto"), 0);
        // Must follow the write of 0 above, since carregarCentros picks the selected centre from
        // the header; the old id would otherwise still be the one looked for.
        carregarCentros();
    });
    // The item's data holds the centre's id, so the header stores the id while the list shows the
    // name.
    connect(CB_CentroCusto, &QComboBox::activated, this,
            [this] { escreverCab(QStringLiteral("id_centrocusto"), CB_CentroCusto->currentData()); });
    // The three signals cover a change of value or row, a reload and a change between browsing and
    // editing, so the read-only boxes follow the header without each writer having to refresh
    // them.
    for (auto sinal : {&DataSet::recordChanged, &DataSet::dataReset, &DataSet::stateChanged})
        connect(mp, sinal, this, &TFrm_Estoque_MP_Entrada::mostrarCabecalho);

    zel::ui::EnterAsTab::install(this);
    // The arrows move within this window only; the dialogs it keeps have their own keys.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (e->window() == this)
            e->installEventFilter(this);
}

TFrm_Estoque_MP_Entrada::~TFrm_Estoque_MP_Entrada() = default;

// --- showing -----------------------------------------------------------------------------------

void TFrm_Estoque_MP_Entrada::mostrarCabecalho()
{
    // The box shows one of three forms: empty for a null or 0 operation, the bare number when the
    // description is missing, or both. Operation 12 described as "Compra" gives "12 - Compra".
    const QVariant op = valorCab("id_operacao");
    const QString descricao = valorCab("op_descricao").toString();
    Edt_Operacao->setText(op.isNull() || op.toInt() == 0 ? QString()
                          : descricao.isEmpty()          ? op.toString()
                                                         : op.toString() + QStringLiteral(" - ") + descricao);
    // With no header row these become empty texts, so names from the previous document do not
    // linger in the reused window.
    Edt_NomeCliente->setText(valorCab("nome_clifor").toString());
    Edt_NomeVendedor->setText(valorCab("nome_vendedor").toString());
    Edt_NomeTransportadora->setText(valorCab("nome_transportadora").toString());
    for (auto it = totais_.cbegin(); it != totais_.cend(); ++it)
        it.value()->setText(dinheiro(valorCab(it.key().toLatin1().constData())));
    // The instalments split the note's total.
    Frame_Parcelas->Edt_Total->setText(totais_.value(QStringLiteral("valor_total_nota"))->text());
}

void TFrm_Estoque_MP_Entrada::carregarListas()
{
    TDM_NF_20& dm = DM_NF_20();
    // Closing before opening forces a fresh read; the window is reused, and the rows from its
    // previous opening would otherwise stay in the lists. A failure here ends in the catch of the
    // opening that called.
    for (DataSet* ds : {dm.CDS_TabelaPreco, dm.CDS_Documentos, dm.CDS_ListaCat_CentroCusto, dm.CDS_Lista_CentroCusto}) {
        ds->close();
        ds->open();
    }
    // Needed because the combo survives between openings: without it each opening would add the
    // same categories again.
    CB_Categoria->clear();
    DataSet* cat = dm.CDS_ListaCat_CentroCusto;
    for (int i = 0; i < cat->recordCount(); ++i)
        CB_Categoria->addItem(cat->valueAt(i, QStringLiteral("nome")).toString(), cat->valueAt(i, QStringLiteral("id")));
}

void TFrm_Estoque_MP_Entrada::carregarCentros()
{
    DataSet* cc = DM_NF_20().CDS_Lista_CentroCusto;
    // Reads the category from the combo and not from the header, so the combo must already stand
    // on the right category when this is called. With nothing selected the value is invalid and
    // the centre list stays empty.
    const QVariant cat = CB_Categoria->currentData();
    CB_CentroCusto->clear();
    // All centres are loaded once and filtered here by category: with category 3 selected, only
    // the rows whose id_cat is 3 are added.
    if (cat.isValid() && cc->active())
        for (int i = 0; i < cc->recordCount(); ++i)
            if (cc->valueAt(i, QStringLiteral("id_cat")).toInt() == cat.toInt())
                CB_CentroCusto->addItem(cc->valueAt(i, QStringLiteral("nome")).toString(),
                                        cc->valueAt(i, QStringLiteral("id")));
    // findData gives -1 when the stored centre is not in this category or is null, and index -1
    // shows the combo with nothing selected.
    CB_CentroCusto->setCurrentIndex(CB_CentroCusto->findData(valorCab("id_centrocusto")));
}

// "Despesa" opens the cost-centre look-ups; any other kind clears and closes them.
void TFrm_Estoque_MP_Entrada::tipoPlanoContas(const QString& tipo)
{
    // While a document is being loaded the columns are left alone; writing them would put the
    // header in edit and could replace stored values merely by opening it.
    if (!carregando_)
        escreverCab(QStringLiteral("tipo_planocontas"), tipo);
    const bool despesa = tipo.compare(QLatin1String("dre"), Qt::CaseInsensitive) == 0;
    if (!despesa) {
        if (!carregando_) {
            // Null here means that this kind of account has no cost centre, unlike the 0 written
            // when a new category is picked and its centre is still to be chosen.
            escreverCab(QStringLiteral("id_cat_centrocusto"), QVariant());
            escreverCab(QStringLiteral("id_centrocusto"), QVariant());
        }
        // The combos are emptied even during loading, since they may still show the choice made
        // for the previous document.
        CB_Categoria->setCurrentIndex(-1);
        CB_CentroCusto->clear();
    }
    CB_Categoria->setEnabled(despesa);
    CB_CentroCusto->setEnabled(despesa);
}

void TFrm_Estoque_MP_Entrada::setEditavel(bool editavel)
{
    // Remembered because abrirEditorItem passes it on to the item editor again before each use.
    editavel_ = editavel;
    pgNota_->setEnabled(editavel);
    pgFatura_->setEnabled(editavel);
    for (QPushButton* b : {Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem, Btn_Salvar, Btn_Emitir})
        b->setVisible(editavel);
    // Exact opposite of the group above, so a closed document offers viewing where an open one
    // offers editing. A button added to the window has to go into one of the two groups if it
    // depends on this state.
    for (QPushButton* b : {Btn_Visualizar, Btn_EmitirFechado})
        b->setVisible(!editavel);
    frmItens_->setEditavel(editavel);
}

// What both openings share once the header is loaded: names and totals, the kind of account
// with its cost centres, the first page.
void TFrm_Estoque_MP_Entrada::preparar()
{
    // Setting the radio button below sends toggled; with this flag up neither its handler nor
    // tipoPlanoContas writes to the header.
    carregando_ = true;
    const QString tipo = valorCab("tipo_planocontas").toString().toLower();
    // An empty or unknown kind falls to Compra. The text was lowered first, so "DRE" and "dre"
    // both select Despesa.
    QRadioButton* r = tipo == QLatin1String("dre") ? Rb_Despesa
                      : tipo == QLatin1String("ap") ? Rb_AtivoPassivo
                                                    : Rb_Compra;
    r->setChecked(true);
    // The category has to be selected before the centres are loaded, because carregarCentros
    // filters by the combo's current entry.
    CB_Categoria->setCurrentIndex(CB_Categoria->findData(valorCab("id_cat_centrocusto")));
    carregarCentros();
    // Called directly because the toggled handler does nothing during loading, and would not even
    // run if the right button was already checked from the previous document. It enables or
    // empties the combos to match.
    tipoPlanoContas(tipo);
    carregando_ = false;
    mostrarCabecalho();
    PageControl->setCurrentIndex(0);
    // Both values may be left over from the previous use: an old fechando_ would skip the question
    // about saving, and an old idSalvo_ would report a cancelled document as accepted.
    fechando_ = false;
    idSalvo_ = 0;
}

// Opens the window on an empty document. The frame and the look-up lists are reset before
// NovaEntrada prepares the datasets, and any exception on the way is shown and ends the call
// before the window appears.
void TFrm_Estoque_MP_Entrada::NovoShowModal()
{
    TDM_NF_20& dm = DM_NF_20();
    try {
        Frame_Parcelas->Novo();
        Frame_Parcelas->Edt_NumeroParcelas->clear();
        Frame_Parcelas->Edt_ValorParcela->clear();
        carregarListas();
        nota_entrada::NovaEntrada(dm, seq_);
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    // Proposes today as the first due date, in the day/month/year form used by the date boxes.
    Frame_Parcelas->Edt_Vencimento->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // A new document has no operation chosen yet, so it starts with the instalments visible
    // whatever the previous opening showed.
    Lbl_SemFatura->hide();
    Frame_Parcelas->show();
    setEditavel(true);
    preparar();
    zel::ui::Exibir(this);
}

// For a document closed to editing, copies the instalments of its account into the temporary set
// that the frame displays, so the list shows the account's rows.
void TFrm_Estoque_MP_Entrada::mostrarParcelasTitulo()
{
    TDM_NF_20& dm = DM_NF_20();
    const QVariant titulo = valorCab("id_contas_pagar_receber");
    // A document without an account has null or 0 here and the list simply stays as it was.
    if (titulo.isNull() || titulo.toInt() <= 0)
        return;
    DataSet* t = dm.CDS_Contas_PagarReceber_Parcelas;
    TDM_NF_20::Abrir(t, QStringLiteral("id"), titulo);
    DataSet* p = dm.CDS_Temp_Parcelas;
    // Each row is appended and posted on its own. The names differ between the sets: id_documento
    // becomes id_doc and documento becomes nome_doc.
    for (t->first(); !t->eof(); t->next()) {
        p->append();
        p->setValue(QStringLiteral("numero"), t->value(QStringLiteral("numero")));
        p->setValue(QStringLiteral("id_doc"), t->value(QStringLiteral("id_documento")));
        p->setValue(QStringLiteral("obs"), t->value(QStringLiteral("obs")));
        p->setValue(QStringLiteral("nome_doc"), t->value(QStringLiteral("documento")));
        p->setValue(QStringLiteral("vencimento"), t->value(QStringLiteral("vencimento")));
        p->setValue(QStringLiteral("valor"), t->value(QStringLiteral("valor")));
        p->post();
    }
}

// Opens an existing document. Its status decides between an editable window and a view, and in the
// view also whether the instalments or the "no invoice" label is shown. A failure while loading is
// reported and the window is not opened.
void TFrm_Estoque_MP_Entrada::EditarShowModal(int idMovimentacao)
{
    TDM_NF_20& dm = DM_NF_20();
    QString status;
    try {
        // The frame empties the instalments: before the document brings its own.
        Frame_Parcelas->Novo();
        Frame_Parcelas->Edt_NumeroParcelas->clear();
        Frame_Parcelas->Edt_ValorParcela->clear();
        carregarListas();
        nota_entrada::CarregarEntrada(dm, idMovimentacao, seq_);
        // The status can be read only after CarregarEntrada has filled the header. It is kept in a
        // local because it is needed again after the try block.
        status = valorCab("status").toString();
        if (nf20::StatusBloqueiaEdicao(status))
            mostrarParcelasTitulo();
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    Lbl_SemFatura->hide();
    Frame_Parcelas->show();
    if (nf20::StatusBloqueiaEdicao(status)) {
        setEditavel(false);
        // Any value other than "S" or "s", null included, counts as a document that moves no
        // money, and the label takes the place of the instalments.
        const QString fin = valorCab("f_movimenta_financeiro").toString();
        if (fin != QLatin1String("S") && fin != QLatin1String("s")) {
            Frame_Parcelas->hide();
            Lbl_SemFatura->show();
        }
    } else if (status == QLatin1String(nf20::StatusEdicao) || status == QLatin1String(nf20::StatusErroValidacao)) {
        setEditavel(true);
    }
    // Any other status keeps the state the previous opening left.
    if (dm.CDS_Temp_Parcelas->isEmpty())
        Frame_Parcelas->Btn_LimparTudoClick();
    else
        Frame_Parcelas->MostrarLista();
    // Runs after the status has set the window's mode and the instalments are in place, because it
    // reads the loaded header and refreshes the totals, the frame's own total among them.
    preparar();
    zel::ui::Exibir(this);
}

// --- header choices ----------------------------------------------------------------------------

void TFrm_Estoque_MP_Entrada::Btn_OperacaoClick()
{
    // Passes the current operation so that the picker opens on it, and type "E" to limit what a
    // search there finds. Without an operation the first argument is an empty text.
    const TFiltro_Operacao r =
        Frm_Filtro_Operacao().ShowForm(valorCab("id_operacao").toString(), QStringLiteral("E"));
    // An empty id is refused as well as a cancelled dialog, since toInt would turn it into
    // operation 0.
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    // Stores an empty text as null, so a column the picker did not fill stays distinguishable from
    // one with content.
    auto texto = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // The operation's details are copied into the header's op_ columns along with the id;
    // mostrarCabecalho reads op_descricao from there and needs no look-up of its own.
    escreverCab(QStringLiteral("id_operacao"), r.F_id.toInt());
    escreverCab(QStringLiteral("op_descricao"), texto(r.F_descricao_op));
    escreverCab(QStringLiteral("op_tipo"), texto(r.F_tipo));
    escreverCab(QStringLiteral("op_f_ativo"), texto(r.F_f_ativo));
    escreverCab(QStringLiteral("op_f_calc_custo"), texto(r.F_f_calc_custo));
    escreverCab(QStringLiteral("op_f_atualiza_estoque"), texto(r.F_f_atualiza_estoque));
    escreverCab(QStringLiteral("op_cfop_interno"), texto(r.F_cfop_interno));
    escreverCab(QStringLiteral("op_cfop_externo"), texto(r.F_cfop_externo));
    // Whether the document moves money follows its operation; left unset, the save would drop
    // every instalment typed on "Fatura".
    try {
        const QVariant caixa = nota_entrada::MovimentaCaixaOperacao(r.F_id.toInt());
        // An invalid result leaves the header's previous flag in place. After an exception the
        // operation chosen above also stays written; just this flag is left unchanged.
        if (caixa.isValid())
            escreverCab(QStringLiteral("f_movimenta_financeiro"), caixa);
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}

void TFrm_Estoque_MP_Entrada::recalcularItens()
{
    DataSet& mp = cabecalho();
    // The callers write the header just before, which puts it in edit, so in practice this stops
    // the work when there is no header row at all.
    if (!mp.editing())
        return;
    try {
        // The party's id is read from the header, so a caller must store the new party before
        // calling; calling first would compute the items for the old one.
        nota_entrada::RecalculaItensEntrada(DM_NF_20(), mp.field(QStringLiteral("id_cliente_fornecedor")).asInteger());
    } catch (const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}

void TFrm_Estoque_MP_Entrada::Btn_ClienteClick()
{
    // Opens the picker on whatever the box holds, even text not yet written to the header; "all"
    // asks for parties of every kind, where the seller's button passes "vendedor".
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(DBEdt_Cliente->text(), QStringLiteral("all"));
    if (!r.F_retorno)
        return;
    escreverCab(QStringLiteral("id_cliente_fornecedor"), r.F_id.toInt());
    escreverCab(QStringLiteral("nome_clifor"), r.F_nome);
    recalcularItens();
}

void TFrm_Estoque_MP_Entrada::Btn_TransportadoraClick()
{
    const TFiltro r = Frm_Filtro_Transportadora().ShowForm(DBEdt_Transportadora->text());
    if (!r.F_retorno)
        return;
    escreverCab(QStringLiteral("id_transportadora"), r.F_id.toInt());
    escreverCab(QStringLiteral("nome_transportadora"), r.F_nome);
    // Runs the same recalculation as a change of supplier, again with the party's id from the
    // header and not the carrier's.
    recalcularItens();
}

void TFrm_Estoque_MP_Entrada::Btn_VendedorClick()
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(DBEdt_Vendedor->text(), QStringLiteral("vendedor"));
    if (!r.F_retorno)
        return;
    escreverCab(QStringLiteral("id_vendedor"), r.F_id.toInt());
    escreverCab(QStringLiteral("nome_vendedor"), r.F_nome);
}

void TFrm_Estoque_MP_Entrada::Btn_InformacoesClick()
{
    const TFiltroobs r = Frm_Filtro_obs().ShowForm();
    if (r.F_retorno)
        AdicionarInformacao(r.F_nome);
}

void TFrm_Estoque_MP_Entrada::AdicionarInformacao(const QString& texto)
{
    // Flushes the memo first: text still being typed is not in the header yet, and joining the new
    // text to the old column value would lose it.
    DBMemo_Informacoes->updateRecord();
    escreverCab(QStringLiteral("informacoes_complemateres"),
                nota_entrada::JuntaInformacoes(valorCab("informacoes_complemateres").toString(), texto));
}

void TFrm_Estoque_MP_Entrada::RateiaFrete()
{
    DataSet& mp = cabecalho();
    // Leaving the freight box of a document that is not being edited must not change its items.
    if (!mp.editing())
        return;
    nota_entrada::RateiaFreteDespesas(DM_NF_20());
    // The items' freight changed: the totals follow (with no item, the typed values stay).
    if (!itens().isEmpty())
        totais();
}

// --- items -------------------------------------------------------------------------------------

void TFrm_Estoque_MP_Entrada::totais()
{
    DataSet& mp = cabecalho();
    // Outside an edit the stored totals are left as they are; this method does not start an edit
    // by itself, unlike escreverCab.
    if (mp.editing())
        nota_entrada::CalculaTotaisNotaEntrada(itens(), mp);
}

// Checks that an operation and a party are set before an item is touched. When one is missing it
// warns and opens the matching picker, yet still returns false even if the user picks something,
// so the item button has to be pressed again.
bool TFrm_Estoque_MP_Entrada::exigeOperacaoEParte()
{
    // Null, a missing row and 0 all arrive here as 0 and are refused alike.
    if (valorCab("id_operacao").toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("É preciso informar uma operacao para a Nota Fiscal!"));
        Btn_OperacaoClick();
        return false;
    }
    if (valorCab("id_cliente_fornecedor").toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("É preciso informar um cliente ou fornecedor para a Nota Fiscal!"));
        Btn_ClienteClick();
        return false;
    }
    return true;
}

void TFrm_Estoque_MP_Entrada::abrirEditorItem(std::function<void()> aoFechar)
{
    // The editor is reused for every item, so the party and the mode are handed to it on each
    // opening rather than once.
    frmItens_->setIdCliente(valorCab("id_cliente_fornecedor").toInt());
    frmItens_->setEditavel(editavel_);
    // Run when the editor is hidden, so it holds for a modal run and for a shown one alike.
    aoFecharItem_ = std::move(aoFechar);
    // The callback has to be in place before this call: when the editor runs modally, it has
    // already been hidden by the time the call returns. Viewing passes a null callback, and then
    // nothing runs afterwards.
    zel::ui::Exibir(frmItens_);
}

void TFrm_Estoque_MP_Entrada::Btn_NovoItemClick()
{
    // Takes in a value still being typed, so an id entered in the focused box counts in the check
    // that follows.
    escreverCampos();
    if (!exigeOperacaoEParte())
        return;
    // The product is chosen before the row is appended, so cancelling the picker leaves no blank
    // item behind.
    const TFiltro r = Frm_Filtro_ProdutoPAMA().ShowForm();
    if (!r.F_retorno)
        return;
    DataSet& it = itens();
    it.append();
    it.setValue(QStringLiteral("id_produto"), r.F_id.toInt());
    it.setValue(QStringLiteral("nome_produto"), r.F_nome);
    // The counter rises before use: with seq_.item at 4 the new item gets 5 and the counter stays
    // at 5. This number identifies the item within the note, and Btn_EditarItemClick uses it to
    // find the row again.
    it.setValue(QStringLiteral("id_sequencial"), ++seq_.item);
    abrirEditorItem([this] { totais(); });
}

void TFrm_Estoque_MP_Entrada::Btn_EditarItemClick()
{
    escreverCampos();
    if (!exigeOperacaoEParte())
        return;
    DataSet& it = itens();
    if (it.isEmpty())
        return;
    // Taken before the editor opens, because after the totals are computed the current row may be
    // another one; locate then brings the grid back to the edited item.
    const QVariant seq = it.value(QStringLiteral("id_sequencial"));
    it.edit();
    abrirEditorItem([this, seq] {
        totais();
        itens().locate(QStringLiteral("id_sequencial"), seq);
    });
}

void TFrm_Estoque_MP_Entrada::Btn_VisualizarClick()
{
    // Needs no operation or party and leaves the item out of edit, since viewing changes nothing.
    if (!itens().isEmpty())
        abrirEditorItem(nullptr);
}

void TFrm_Estoque_MP_Entrada::Btn_ExcluirItemClick()
{
    DataSet& it = itens();
    // The empty test comes first, so the user is not asked to confirm a deletion with nothing to
    // delete.
    if (it.isEmpty() || !zel::ui::ConfirmarExclusao())
        return;
    nota_entrada::ExcluirItem(DM_NF_20());
    // Totals are computed after the removal so that the deleted item no longer counts in them.
    totais();
}

// --- trailers and observations -----------------------------------------------------------------

void TFrm_Estoque_MP_Entrada::editarLinha(DataSet* ds, zel::ui::CadastroDialogo* d, bool novo)
{
    // Editing needs a current row, while adding is allowed on an empty list.
    if (!novo && ds->isEmpty())
        return;
    // The dataset enters insert or edit before the dialog is prepared, so the dialog starts with a
    // row it can write to.
    novo ? ds->append() : ds->edit();
    d->Preparar();
    zel::ui::Exibir(d);
}

void TFrm_Estoque_MP_Entrada::excluirLinha(DataSet* ds)
{
    if (!ds->isEmpty() && zel::ui::ConfirmarExclusao())
        ds->remove();
}

// --- check, save, close ------------------------------------------------------------------------

// The box with the focus writes what was typed, as leaving it would.
void TFrm_Estoque_MP_Entrada::escreverCampos()
{
    // Matters when nothing has taken the focus away, as when the window is closed from its title
    // bar: the box has not yet sent its value. The cast gives null for a button or any other
    // widget, and then there is nothing to write.
    if (auto* e = qobject_cast<DBEdit*>(focusWidget()))
        e->updateRecord();
    DBMemo_Informacoes->updateRecord();
}

bool TFrm_Estoque_MP_Entrada::Valida()
{
    // Each difference in the totals is a separate question, and the first answer other than Yes
    // stops the save. With two differences, Yes then No still returns false.
    for (const QString& pergunta : nota_entrada::DivergenciasTotais(DM_NF_20()))
        if (Dialogs::instance().confirm(pergunta, QStringLiteral("Confirmação")) != zel::ui::BtnYes)
            return false;
    // Returns the text of what is missing, or an empty text when the header is complete. Unlike
    // the differences above, this cannot be confirmed away.
    const QString falta = nota_entrada::ConfereCabecalhoEntrada(cabecalho());
    if (!falta.isEmpty()) {
        Dialogs::instance().warning(falta);
        return false;
    }
    return true;
}

bool TFrm_Estoque_MP_Entrada::Salvar()
{
    // Must come before Valida, because the checks and the save read the datasets and not the
    // boxes.
    escreverCampos();
    if (!Valida())
        return false;
    try {
        const nota_entrada::ResultadoSalvar r = nota_entrada::SalvarEntrada(DM_NF_20());
        // A refusal without an exception shows no message from here; the caller only sees that the
        // window has to stay open.
        if (!r.salvo)
            return false;
        // Kept for closeEvent, where an id above 0 makes the dialog end as accepted.
        idSalvo_ = r.id;
    } catch (const std::exception&) {
        // Nothing was stored: the unit of work put the rows back as they were.
        Dialogs::instance().warning(QStringLiteral("Movimentação não foi salva. Verifique os campos!"));
        return false;
    }
    return true;
}

void TFrm_Estoque_MP_Entrada::Btn_CancelarClick()
{
    DataSet& mp = cabecalho();
    // Cancelling the header first takes it out of edit, which drops what was typed into it.
    if (mp.editing())
        mp.cancel();
    fechando_ = true;
    close();
}

// Every way of closing passes through here. The question appears only when the header is in edit
// and no button has already settled the matter; Yes saves, No discards the header's changes, and
// any other answer keeps the window open.
void TFrm_Estoque_MP_Entrada::closeEvent(QCloseEvent* e)
{
    DataSet& mp = cabecalho();
    if (!fechando_ && mp.editing()) {
        switch (zel::ui::PerguntarSalvarAntesDeSair()) {
        case zel::ui::BtnYes:
            // A failed check or save cancels the closing, so the user can correct the document
            // instead of losing it.
            if (!Salvar()) {
                e->ignore();
                return;
            }
            break;
        case zel::ui::BtnNo:
            mp.cancel();
            break;
        default:
            e->ignore();
            return;
        }
    }
    // Cleared for the next opening, as the window object lives on. The result below depends on
    // idSalvo_, which preparar sets to 0 and a successful save fills, so closing without saving
    // gives Rejected.
    fechando_ = false;
    e->accept();
    // Ends a modal run too; QDialog::closeEvent would call reject(), which comes back here.
    QDialog::done(idSalvo_ > 0 ? QDialog::Accepted : QDialog::Rejected);
}

bool TFrm_Estoque_MP_Entrada::eventFilter(QObject* o, QEvent* e)
{
    // Fires when the item editor hides, however it was closed. An empty callback, as left by
    // viewing, skips this branch.
    if (o == frmItens_ && e->type() == QEvent::Hide && aoFecharItem_) {
        // Empties the member before running the callback, so a second Hide cannot run it again and
        // a new callback stored meanwhile is not wiped out.
        const auto f = std::exchange(aoFecharItem_, nullptr);
        f();
        return false;
    }
    if (e->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(o)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            // Down goes to the next widget in the Tab order and Up to the previous one.
            focusNextPrevChild(k == Qt::Key_Down);
            // Reports the key as handled, so the line edit does not also react to it.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// --- the list's openers ------------------------------------------------------------------------

namespace {
TFrm_Estoque_MP_Entrada* formEntrada(QWidget* janela)
{
    // QPointer turns null by itself when the window is destroyed, for example together with its
    // parent, and the next opening then builds a new one. While the window lives, the parent stays
    // the one given at the first opening and a different janela is ignored.
    static QPointer<TFrm_Estoque_MP_Entrada> form;
    if (!form)
        form = new TFrm_Estoque_MP_Entrada(janela);
    return form;
}
} // namespace

// Shares its window with AbrirEditarEntrada, so state left by one kind of opening is met by the
// other; that is why both openings reset what they depend on.
void AbrirNovaEntrada(QWidget* janela) { formEntrada(janela)->NovoShowModal(); }

void AbrirEditarEntrada(QWidget* janela, int idMovimentacao) { formEntrada(janela)->EditarShowModal(idMovimentacao); }
