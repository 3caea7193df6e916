/*
 * Builds and drives the dialog that creates, edits or shows one sales note with its items,
 * instalments, transport data and observations. The bound controls write to datasets of the shared
 * data module, while Impostos keeps the tax context that the pickers and focus events fill and the
 * calculations read. An opening prepares the datasets, then the enabled state and invoice panel,
 * and only then shows the window through abrir. Item changes end in Btn_FinalizarClick, which
 * posts the row and computes the totals; Salvar stores the note, and closeEvent settles pending
 * changes and ends the edit session.
 */
#include "notes_legacy/forms/frm_nf20_nota_fiscal.h"

#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "notes_legacy/forms/frm_nf20_entrada_dialogos.h"
#include "notes_legacy/forms/frm_nf20_saida.h"
#include "notes_legacy/nota_fiscal_nf20.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/enter_as_tab.h"
#include "registrations/forms/frm_filtro_obs.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_filtro_produto.h"

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>

using zel::db::DataSet;
using zel::ui::BtnCancel;
using zel::ui::BtnNo;
using zel::ui::BtnYes;
using zel::ui::DBEdit;
using zel::ui::Dialogs;

namespace {

const QString kPendente = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                         "Deseja salvar os registros antes de sair?");
const QString kConsistencia = QStringLiteral("Consistência");
const QString kExcluir = QStringLiteral("Você tem certeza que deseja excluir?");

// These shortcuts fetch the shared module at each use, so no dataset pointer is kept in the
// dialog. Any other form using the same module sees the same current row and edit state.
TDM_NF_20& dm() { return DM_NF_20(); }
DataSet* nota() { return dm().CDS_Movimentacao_MP; }
DataSet* itens() { return dm().CDS_Movimentacao_Itens; }

// Looks up a display name for a stored id. Null, zero or negative ids give an empty text without a
// query, which is the normal case for a new note.
QString nome(const QString& sql, const QVariant& id)
{
    if (id.toInt() <= 0)
        return {};
    return zel::db::Query::scalar(sql, {{QStringLiteral("id"), id.toInt()}}).toString();
}

// A picker box: the chosen name (read only) with its "..." button.
QLineEdit* caixaBusca(QFormLayout* f, const QString& rotulo, QPushButton** botao, const QString& nomeBotao)
{
    auto* linha = new QHBoxLayout;
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    *botao = new QPushButton(QStringLiteral("..."));
    (*botao)->setObjectName(nomeBotao);
    (*botao)->setFixedWidth(28);
    linha->addWidget(e, 1);
    linha->addWidget(*botao);
    f->addRow(rotulo, linha);
    return e;
}

// Appends the class and handler name to the error text, for example "...
// TFrm_Estoque_MP_NotaFiscal.Novo". The handler name is a plain argument, so it must be kept in
// step by hand.
void msg(const std::exception& e, const char* onde)
{
    Dialogs::instance().error(QString::fromUtf8(e.what()) + QStringLiteral(" TFrm_Estoque_MP_NotaFiscal.") +
                              QLatin1String(onde));
}

} // namespace

// Builds the five tabs, then connects the buttons, and installs the event filters last, because
// those are found by searching the widgets that already exist.
TFrm_Estoque_MP_NotaFiscal::TFrm_Estoque_MP_NotaFiscal(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Saida"));
    PageControl = new QTabWidget;

    // Creates a bound edit and registers it in the given map under its column name, which is how
    // other methods find it. The column "numero" also gives the object name "Edt_numero". Header
    // and item fields go to separate maps because some column names occur in both.
    auto campo = [](QHash<QString, DBEdit*>& mapa, QFormLayout* f, DataSet* ds, const char* coluna,
                    const QString& rotulo, const QString& mascara = {}) {
        auto* e = new DBEdit;
        e->setObjectName(QStringLiteral("Edt_") + QLatin1String(coluna));
        if (!mascara.isEmpty())
            e->setInputMask(mascara);
        e->bind(ds, QLatin1String(coluna));
        f->addRow(rotulo, e);
        mapa.insert(QLatin1String(coluna), e);
        return e;
    };

    // --- Nota
    Tab_Nota = new QWidget;
    {
        auto* grade = new QGridLayout(Tab_Nota);
        auto* gerais = new QFormLayout;
        const QString mData = QStringLiteral("99/99/9999;_");
        campo(EdtNota, gerais, nota(), "numero", QStringLiteral("Número"));
        campo(EdtNota, gerais, nota(), "serie", QStringLiteral("Serie"));
        campo(EdtNota, gerais, nota(), "chave", QStringLiteral("Chave"));
        campo(EdtNota, gerais, nota(), "data_emissao", QStringLiteral("Data Emissão"), mData);
        campo(EdtNota, gerais, nota(), "data_saida", QStringLiteral("Data Saida"), mData);
        campo(EdtNota, gerais, nota(), "hora_saida", QStringLiteral("Hora Saida"), QStringLiteral("99:99:99;_"));
        Edt_Cliente = caixaBusca(gerais, QStringLiteral("Cliente"), &Btn_Cliente, QStringLiteral("Btn_Cliente"));
        Edt_Vendedor = caixaBusca(gerais, QStringLiteral("Vendedor"), &Btn_Vendedor, QStringLiteral("Btn_Vendedor"));
        Edt_Fornecedor = caixaBusca(gerais, QStringLiteral("Foncededor"), &Btn_Fornecedor, QStringLiteral("Btn_Fornecedor"));
        RG_TipoFrete = new QGroupBox(QStringLiteral("Frete"));
        auto* vf = new QVBoxLayout(RG_TipoFrete);
        const QString rotulos[] = {QStringLiteral("0 - por conta do emitente"),
                                   QStringLiteral("1 - por conta do destinatário "),
                                   QStringLiteral("2 - por conta de terceiros"), QStringLiteral("9 - sem frete")};
        const int codigos[] = {0, 1, 2, 9};
        for (int i = 0; i < 4; ++i) {
            RB_Frete[i] = new QRadioButton(rotulos[i]);
            vf->addWidget(RB_Frete[i]);
            // Uses clicked, not toggled, because clicked is not emitted by setChecked. Showing a
            // stored note through mostrarNomes therefore does not put the header into edit state.
            // The code is captured per button, so the fourth one writes 9 and not its index 3.
            connect(RB_Frete[i], &QRadioButton::clicked, this, [codigo = codigos[i]] {
                if (!nota()->active() || nota()->isEmpty())
                    return;
                if (!nota()->editing())
                    nota()->edit();
                nota()->setValue(QStringLiteral("tipo_frete"), codigo);
            });
        }
        gerais->addRow(RG_TipoFrete);
        auto* totais = new QFormLayout;
        const std::pair<const char*, const char*> colunas[] = {
            {"base_calc_icms", "Base Calc. ICMS"},   {"valor_icms", "Valor ICMS"},
            {"base_calc_icms_sub", "Base Calc. ICMS Sub."}, {"valor_icms_sub", "Valor ICMS Sub."},
            {"valor_total_produtos", "Total Produtos"}, {"valor_frete", "Valor do Frete"},
            {"valor_seguro", "Valor do Seguro"},     {"desconto", "Desconto"},
            {"outras_despesas", "Outras Despesas"},  {"valor_ipi", "Valor IPI"},
            {"valor_total_nota", "Total Nota"}};
        for (const auto& [coluna, rotulo] : colunas)
            campo(EdtNota, totais, nota(), coluna, QString::fromUtf8(rotulo));
        grade->addLayout(gerais, 0, 0);
        grade->addLayout(totais, 0, 1);
        grade->setRowStretch(1, 1);
    }
    PageControl->addTab(Tab_Nota, QStringLiteral("Nota"));

    // --- Itens
    Tab_Itens = new QWidget;
    {
        auto* v = new QVBoxLayout(Tab_Itens);
        DBGrid_Itens = new zel::ui::DBGrid;
        DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
        DBGrid_Itens->bind(itens(), {{QStringLiteral("id_produto"), QStringLiteral("Produto"), 60},
                                     {QStringLiteral("nome_produto"), QStringLiteral("Descrição"), 220},
                                     {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 80, 4},
                                     {QStringLiteral("valor_unitario"), QStringLiteral("Valor Unitario"), 90},
                                     {QStringLiteral("valor_icms"), QStringLiteral("Valor ICMS"), 80},
                                     {QStringLiteral("valor_ipi"), QStringLiteral("Valor IPI"), 80},
                                     {QStringLiteral("valor_total"), QStringLiteral("Valor Total"), 90}});
        v->addWidget(DBGrid_Itens, 1);
        auto* botoes = new QHBoxLayout;
        Btn_Visualizar = new QPushButton(QStringLiteral("Visualizar"));
        Btn_NovoItem = new QPushButton(QStringLiteral("Novo Item"));
        Btn_EditarItem = new QPushButton(QStringLiteral("Editar Item"));
        Btn_ExcluirItem = new QPushButton(QStringLiteral("Excluir Item"));
        Btn_GravarItem = new QPushButton(QStringLiteral("Gravar Item"));
        Btn_Finalizar = new QPushButton(QStringLiteral("Finalizar"));
        for (QPushButton* b : {Btn_Visualizar, Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem, Btn_GravarItem, Btn_Finalizar})
            botoes->addWidget(b);
        botoes->addStretch();
        v->addLayout(botoes);
        Pnl_Item = new QGroupBox(QStringLiteral("Item"));
        auto* g = new QGridLayout(Pnl_Item);
        QFormLayout* colunasItem[4];
        for (int i = 0; i < 4; ++i) {
            colunasItem[i] = new QFormLayout;
            g->addLayout(colunasItem[i], 0, i);
        }
        {
            // The product edit shares its row with a button, so it is built by hand instead of
            // through campo. It must still be put into EdtItem, or the focus handling would not
            // treat it as an item field.
            auto* linha = new QHBoxLayout;
            auto* e = new DBEdit;
            e->setObjectName(QStringLiteral("Edt_id_produto"));
            e->bind(itens(), QStringLiteral("id_produto"));
            Btn_Produto = new QPushButton(QStringLiteral("..."));
            Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
            Btn_Produto->setFixedWidth(28);
            linha->addWidget(e);
            linha->addWidget(Btn_Produto);
            colunasItem[0]->addRow(QStringLiteral("Produto"), linha);
            EdtItem.insert(QStringLiteral("id_produto"), e);
        }
        {
            auto* linha = new QHBoxLayout;
            auto* e = new DBEdit;
            e->setObjectName(QStringLiteral("Edt_id_operacao"));
            e->bind(itens(), QStringLiteral("id_operacao"));
            Btn_Operacao = new QPushButton(QStringLiteral("..."));
            Btn_Operacao->setObjectName(QStringLiteral("Btn_Operacao"));
            Btn_Operacao->setFixedWidth(28);
            linha->addWidget(e);
            linha->addWidget(Btn_Operacao);
            colunasItem[0]->addRow(QStringLiteral("Operação"), linha);
            EdtItem.insert(QStringLiteral("id_operacao"), e);
        }
        // The first number picks one of the four form columns laid out above, so it must stay
        // between 0 and 3. The second entry is both the dataset column and the key used by the
        // focus handlers.
        const struct {
            int coluna;
            const char* campo;
            const char* rotulo;
        } campos[] = {{0, "nome_produto", "Descrição"},     {0, "quantidade", "Quantidade"},
                      {0, "valor_unitario", "Valor Unitário"}, {0, "perc_desc", "% Desconto"},
                      {0, "desconto", "Desconto"},          {0, "valor_merc_tot", "Valor Mercadoria"},
                      {1, "base_frete", "Base Frete"},      {1, "perc_frete", "% Frete"},
                      {1, "frete", "Frete"},                {1, "alic_ipi", "Alíq. IPI"},
                      {1, "base_calc_ipi", "Base IPI"},     {1, "valor_ipi", "Valor IPI"},
                      {2, "base_calc_icms", "Base ICMS"},   {2, "alicota_icms", "Alíq. ICMS"},
                      {2, "valor_icms", "Valor ICMS"},      {2, "icms_retido", "ICMS Retido"},
                      {2, "icms_devido", "ICMS Devido"},    {2, "ncm_sh", "NCM/SH"},
                      {3, "base_iss", "Base ISS"},          {3, "alic_iss", "Alíq. ISS"},
                      {3, "valor_iss", "Valor ISS"},        {3, "valor_merc_liq", "Mercadoria Líquida"},
                      {3, "valor_total", "Valor Total"},    {3, "id_cfop", "CFOP"}};
        for (const auto& c : campos)
            campo(EdtItem, colunasItem[c.coluna], itens(), c.campo, QString::fromUtf8(c.rotulo));
        // Left unbound here because its choices come from the price tables, which carregarTabelas
        // reads at each opening.
        CB_TabelaPreco = new zel::ui::DBComboBox;
        CB_TabelaPreco->setObjectName(QStringLiteral("CB_TabelaPreco"));
        colunasItem[0]->addRow(QStringLiteral("Tabela de Preço"), CB_TabelaPreco);
        v->addWidget(Pnl_Item);
    }
    PageControl->addTab(Tab_Itens, QStringLiteral("Itens"));

    // --- Fatura
    Tab_Fatura = new QWidget;
    {
        auto* v = new QVBoxLayout(Tab_Fatura);
        auto* f = new QFormLayout;
        CB_TipoPlanoContas = new zel::ui::DBComboBox;
        CB_TipoPlanoContas->setObjectName(QStringLiteral("CB_TipoPlanoContas"));
        // The first list is what the user sees and the second what is stored, matched by position.
        // PainelFatura writes "ap" directly, so that value must remain in the second list.
        CB_TipoPlanoContas->bind(nota(), QStringLiteral("tipo_planocontas"),
                                 {QStringLiteral("Venda"), QStringLiteral("Ativo/Passivo")},
                                 {QStringLiteral("venda"), QStringLiteral("ap")});
        f->addRow(QStringLiteral("Tipo"), CB_TipoPlanoContas);
        CB_FormaPagamento = new zel::ui::DBComboBox;
        CB_FormaPagamento->setObjectName(QStringLiteral("CB_FormaPagamento"));
        CB_FormaPagamento->bind(nota(), QStringLiteral("forma_pagamento"),
                                {QStringLiteral("0 - A Vista"), QStringLiteral("1 - Prazo"), QStringLiteral("2 - Outras")},
                                {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")});
        f->addRow(QStringLiteral("Forma de Pagamento"), CB_FormaPagamento);
        v->addLayout(f);
        Frame_Parcelas = new TFrame_Parcelas_NF20(dm().CDS_Temp_Parcelas, dm().CDS_Documentos, true);
        v->addWidget(Frame_Parcelas, 1);
        Lbl_SemFatura = new QLabel(QStringLiteral("Operação selecionada não gera fatura!"));
        Lbl_SemFatura->setObjectName(QStringLiteral("Lbl_SemFatura"));
        Lbl_SemFatura->setAlignment(Qt::AlignCenter);
        // The label's hidden state doubles as a flag: abrir reads it to learn whether PainelFatura
        // decided that the note has an invoice.
        Lbl_SemFatura->hide();
        v->addWidget(Lbl_SemFatura, 1);
    }
    PageControl->addTab(Tab_Fatura, QStringLiteral("Fatura"));

    // --- Transporte
    auto botoesCopia = [this](QVBoxLayout* v, DataSet* ds, int qual) {
        auto* h = new QHBoxLayout;
        auto* novo = new QPushButton(QStringLiteral("Novo"));
        auto* excluir = new QPushButton(QStringLiteral("Excluir"));
        auto* editar = new QPushButton(QStringLiteral("Editar"));
        for (QPushButton* b : {novo, excluir, editar})
            h->addWidget(b);
        h->addStretch();
        v->addLayout(h);
        // The number travels with the buttons to choose the dialog in novoEmCopia: 0 for a
        // trailer, 1 for the tax authority's observation, 2 for the taxpayer's. Deleting needs
        // just the dataset.
        connect(novo, &QPushButton::clicked, this, [this, ds, qual] { novoEmCopia(ds, true, qual); });
        connect(editar, &QPushButton::clicked, this, [this, ds, qual] { novoEmCopia(ds, false, qual); });
        connect(excluir, &QPushButton::clicked, this, [this, ds] { excluirEmCopia(ds); });
    };
    Tab_Transporte = new QWidget;
    {
        auto* v = new QVBoxLayout(Tab_Transporte);
        auto* f = new QFormLayout;
        Edt_Transportadora =
            caixaBusca(f, QStringLiteral("Transportadora"), &Btn_Transportadora, QStringLiteral("Btn_Transportadora"));
        campo(EdtNota, f, nota(), "placa_transportadora", QStringLiteral("Placa"));
        campo(EdtNota, f, nota(), "uf_transportadora", QStringLiteral("UF"));
        campo(EdtNota, f, nota(), "rntc_transportadora", QStringLiteral("RNTC"));
        v->addLayout(f);
        auto* gb = new QGroupBox(QStringLiteral("Reboque"));
        auto* vr = new QVBoxLayout(gb);
        DBGrid_Reboque = new zel::ui::DBGrid;
        DBGrid_Reboque->bind(dm().CDS_TMP_Reboque, {{QStringLiteral("placa"), QStringLiteral("Placa"), 90},
                                                    {QStringLiteral("uf"), QStringLiteral("UF"), 40},
                                                    {QStringLiteral("rntc"), QStringLiteral("RNTC"), 140}});
        vr->addWidget(DBGrid_Reboque);
        botoesCopia(vr, dm().CDS_TMP_Reboque, 0);
        v->addWidget(gb, 1);
        auto* volumes = new QGroupBox(QStringLiteral("Volumes"));
        auto* fv = new QFormLayout(volumes);
        campo(EdtNota, fv, nota(), "quantidade_vol", QStringLiteral("Quantidade"));
        campo(EdtNota, fv, nota(), "especie", QStringLiteral("Espécie"));
        campo(EdtNota, fv, nota(), "marca", QStringLiteral("Marca"));
        campo(EdtNota, fv, nota(), "numero_vol", QStringLiteral("Numeração"));
        campo(EdtNota, fv, nota(), "peso_bruto", QStringLiteral("Peso Bruto"));
        campo(EdtNota, fv, nota(), "peso_liquido", QStringLiteral("Peso Líquido"));
        v->addWidget(volumes);
    }
    PageControl->addTab(Tab_Transporte, QStringLiteral("Transporte"));

    // --- Observações
    Tab_Observacoes = new QWidget;
    {
        auto* v = new QVBoxLayout(Tab_Observacoes);
        auto grade = [&](const QString& titulo, DataSet* ds, int qual) {
            auto* gb = new QGroupBox(titulo);
            auto* vg = new QVBoxLayout(gb);
            auto* g = new zel::ui::DBGrid;
            g->bind(ds, {{QStringLiteral("campo"), QStringLiteral("Campo"), 120},
                         {QStringLiteral("texto"), QStringLiteral("Texto"), 360}});
            vg->addWidget(g);
            botoesCopia(vg, ds, qual);
            v->addWidget(gb, 1);
            return g;
        };
        DBGrid_ObsFisco = grade(QStringLiteral("Observação do Fisco"), dm().CDS_TMP_obsfisco, 1);
        DBGrid_ObsCont = grade(QStringLiteral("Observação do Contribuinte"), dm().CDS_TMP_obscont, 2);
        auto* gb = new QGroupBox(QStringLiteral("Informações Adicionais"));
        auto* h = new QHBoxLayout(gb);
        Memo_InfAdicionais = new zel::ui::DBMemo;
        Memo_InfAdicionais->setObjectName(QStringLiteral("Memo_InfAdicionais"));
        // AcrescentarInformacao appends to this same column, so the spelling must match there and
        // in the dataset.
        Memo_InfAdicionais->bind(nota(), QStringLiteral("informacoes_complemateres"));
        Btn_InfAdicionais = new QPushButton(QStringLiteral("..."));
        Btn_InfAdicionais->setFixedWidth(28);
        h->addWidget(Memo_InfAdicionais);
        h->addWidget(Btn_InfAdicionais, 0, Qt::AlignTop);
        v->addWidget(gb, 1);
    }
    PageControl->addTab(Tab_Observacoes, QStringLiteral("Observações"));

    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"));
    // Two buttons carry the same caption; HabilitarEdicao shows the first for an editable note and
    // the second for a read-only one, never both.
    Btn_Emitir = new QPushButton(QStringLiteral("Emitir"));
    Btn_Emitir->setObjectName(QStringLiteral("Btn_Emitir"));
    Btn_EmitirLeitura = new QPushButton(QStringLiteral("Emitir"));
    Btn_EmitirLeitura->setObjectName(QStringLiteral("Btn_EmitirLeitura"));
    auto* bb = new QHBoxLayout;
    bb->addStretch();
    for (QPushButton* b : {Btn_Emitir, Btn_EmitirLeitura, Btn_Salvar, Btn_Cancelar})
        bb->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(PageControl);
    v->addLayout(bb);
    resize(1000, 680);

    connect(Btn_Visualizar, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_VisualizarClick);
    connect(Btn_NovoItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_NovoItemClick);
    connect(Btn_EditarItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_EditarItemClick);
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_ExcluirItemClick);
    connect(Btn_GravarItem, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_GravarItemClick);
    connect(Btn_Finalizar, &QPushButton::clicked, this, &TFrm_Estoque_MP_NotaFiscal::Btn_FinalizarClick);
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    // Drops an open header edit before closing, so that edit alone does not raise the save
    // question. Pending item changes still do, because close passes through closeEvent.
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        if (nota()->active() && nota()->editing())
            nota()->cancel();
        close();
    });
    connect(Btn_EmitirLeitura, &QPushButton::clicked, this, [this] { quem_chamou = QStringLiteral("notanova"); });
    // The picker is opened here and its result handed to a separate method, which keeps the
    // handling of a choice independent of the window that made it. The other pickers follow the
    // same pattern.
    connect(Btn_Cliente, &QPushButton::clicked, this, [this] {
        EscolherCliente(Frm_Filtro_CliFor().ShowForm(QStringLiteral("cliente")));
    });
    connect(Btn_Fornecedor, &QPushButton::clicked, this, [this] {
        EscolherFornecedor(Frm_Filtro_CliFor().ShowForm(QStringLiteral("fornecedor")));
    });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] {
        EscolherVendedor(Frm_Filtro_CliFor().ShowForm(QStringLiteral("vendedor")));
    });
    connect(Btn_Transportadora, &QPushButton::clicked, this, [this] {
        EscolherTransportadora(Frm_Filtro_Transportadora().ShowForm());
    });
    connect(Btn_Produto, &QPushButton::clicked, this, [this] {
        EscolherProduto(Frm_Filtro_ProdutoPAMA().ShowForm(EdtItem.value(QStringLiteral("id_produto"))->text()));
    });
    connect(Btn_Operacao, &QPushButton::clicked, this, [this] {
        EscolherOperacao(Frm_Filtro_Operacao().ShowForm(EdtItem.value(QStringLiteral("id_operacao"))->text(),
                                                        QStringLiteral("S")));
    });
    connect(Btn_InfAdicionais, &QPushButton::clicked, this, [this] {
        const TFiltroobs r = Frm_Filtro_obs().ShowForm();
        if (r.F_retorno)
            AcrescentarInformacao(r.F_nome);
    });
    // The instalment total follows the note's total.
    connect(EdtNota.value(QStringLiteral("valor_total_nota")), &QLineEdit::textChanged, Frame_Parcelas->Edt_Total,
            &QLineEdit::setText);
    // Item edits get the filter for their focus rules as well as for the arrow keys. The remaining
    // line edits are added below and use just the arrow keys, since eventFilter checks which kind
    // it received.
    for (DBEdit* e : EdtItem)
        e->installEventFilter(this);
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) && !EdtItem.values().contains(static_cast<DBEdit*>(w)))
            w->installEventFilter(this);
    zel::ui::EnterAsTab::install(this);
}

// Covers a dialog destroyed without a close event. After a normal close the session has already
// been ended once, so EncerrarEdicao runs a second time here.
TFrm_Estoque_MP_NotaFiscal::~TFrm_Estoque_MP_NotaFiscal() { nota_fiscal::EncerrarEdicao(dm()); }

// Builds two lists in the same order, so position i pairs a table's name with its id. It runs at
// each opening and therefore follows the price tables loaded at that moment.
void TFrm_Estoque_MP_NotaFiscal::carregarTabelas()
{
    DataSet* tabelas = dm().CDS_TabelaPreco;
    QStringList nomes, ids;
    for (int i = 0; i < tabelas->recordCount(); ++i) {
        nomes << tabelas->valueAt(i, QStringLiteral("nome")).toString();
        ids << tabelas->valueAt(i, QStringLiteral("id")).toString();
    }
    CB_TabelaPreco->bind(itens(), QStringLiteral("id_tabelapreco"), nomes, ids);
}

// The header stores ids, so the names are read again whenever a note is shown. The supplier box is
// just cleared: a supplier is stored in the same column as the client, and the stored id is shown
// in the client box.
void TFrm_Estoque_MP_NotaFiscal::mostrarNomes()
{
    const QString sqlParte = QStringLiteral("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = :id");
    Edt_Cliente->setText(nome(sqlParte, nota()->value(QStringLiteral("id_cliente_fornecedor"))));
    Edt_Vendedor->setText(nome(sqlParte, nota()->value(QStringLiteral("id_vendedor"))));
    Edt_Fornecedor->clear();
    Edt_Transportadora->setText(nome(QStringLiteral("SELECT nome FROM transportadoras WHERE codigo = :id"),
                                     nota()->value(QStringLiteral("id_transportadora"))));
    const int frete = nota()->value(QStringLiteral("tipo_frete")).toInt();
    // Same order as the buttons made in the constructor. A stored 9 matches position 3 and ticks
    // the fourth button; a null freight type reads as 0 and ticks the first.
    const int codigos[] = {0, 1, 2, 9};
    for (int i = 0; i < 4; ++i)
        RB_Frete[i]->setChecked(codigos[i] == frete);
}

// Common last step of both openings. It expects the datasets to be loaded and PainelFatura to have
// run, because it reads the header values and the state of the label.
void TFrm_Estoque_MP_NotaFiscal::abrir()
{
    // The dialog object is reused between notes, so the result of the previous opening must not
    // leak into this one.
    salvo_ = false;
    PageControl->setCurrentIndex(0);
    carregarTabelas();
    mostrarNomes();
    // The instalments panel, unless the note moves no finance, is shown when the parameter row
    // exists.
    if (Lbl_SemFatura->isHidden())
        Frame_Parcelas->setVisible(
            zel::db::Query::scalar(QStringLiteral("SELECT COUNT(*) FROM parametros WHERE id = 1")).toInt() > 0);
    // A note without instalments starts with an empty entry form, and one that has them starts
    // with its list.
    if (dm().CDS_Temp_Parcelas->isEmpty())
        Frame_Parcelas->Novo();
    else
        Frame_Parcelas->MostrarLista();
    zel::ui::Exibir(this);
}

// Opens an empty note. If preparing it fails, the message is shown and the window does not open,
// so the user never works on half-prepared datasets.
void TFrm_Estoque_MP_NotaFiscal::NovoShowModal()
{
    try {
        // A fresh object drops the client, operation and tax flags left by the note handled before
        // in this dialog.
        Impostos = nota_fiscal::TImpostosItem{};
        Frame_Parcelas->Novo();
        nota_fiscal::NovaNota(dm());
        Frame_Parcelas->Edt_NumeroParcelas->clear();
        Frame_Parcelas->Edt_Vencimento->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        PainelFatura(QStringLiteral("S"));
        // Needed even for a new note because the controls keep whatever state the last opening
        // gave them.
        HabilitarEdicao(true);
    } catch (const std::exception& e) {
        msg(e, "NovoShowModal");
        return;
    }
    abrir();
}

// Loads a stored note and decides from its status whether it can be changed. When CarregarNota
// returns false the method leaves without opening the window or adding a message of its own.
void TFrm_Estoque_MP_NotaFiscal::EditarShowModal(int id_movimentacao)
{
    try {
        Impostos = nota_fiscal::TImpostosItem{};
        Frame_Parcelas->Novo();
        if (!nota_fiscal::CarregarNota(dm(), id_movimentacao))
            return;
        // For a new note the party's tax values arrive through EscolherCliente. Here no picker
        // runs, so they are loaded from the stored party before any item can be recalculated.
        nota_fiscal::CarregarParte(Impostos.ctx, nota()->value(QStringLiteral("id_cliente_fornecedor")).toInt());
        Impostos.ctx.tipoFrete = nota()->value(QStringLiteral("tipo_frete")).toInt();
        const bool livre = nota_fiscal::EdicaoPermitida(nota()->value(QStringLiteral("status")));
        HabilitarEdicao(livre);
        // An editable note shows the instalments whatever its stored flag says; only a read-only
        // one follows the flag.
        PainelFatura(livre ? QStringLiteral("S") : nota()->value(QStringLiteral("f_movimenta_financeiro")).toString());
    } catch (const std::exception& e) {
        msg(e, "EditarShowModal");
        return;
    }
    abrir();
}

// Switches between editing and viewing. The items tab itself stays enabled so that the grid and
// "Visualizar" still work in a read-only note; just its entry panel and buttons are blocked. The
// stored flag also tells pendente whether unsaved changes can exist.
void TFrm_Estoque_MP_NotaFiscal::HabilitarEdicao(bool sim)
{
    editando_ = sim;
    for (QWidget* t : {Tab_Nota, Tab_Fatura, Tab_Observacoes, Tab_Transporte})
        t->setEnabled(sim);
    for (QPushButton* b : {Btn_NovoItem, Btn_EditarItem, Btn_ExcluirItem, Btn_Salvar, Btn_Emitir})
        b->setVisible(sim);
    Btn_Visualizar->setVisible(!sim);
    Btn_EmitirLeitura->setVisible(!sim);
    Pnl_Item->setEnabled(sim);
    Btn_GravarItem->setEnabled(sim);
    Btn_Finalizar->setEnabled(sim);
}

// Shows either the instalments or the notice, never both. "S" in either case means an invoice;
// anything else, including an empty flag, means none.
void TFrm_Estoque_MP_NotaFiscal::PainelFatura(const QString& flag)
{
    const bool gera = flag == QLatin1String("S") || flag == QLatin1String("s");
    Frame_Parcelas->setVisible(gera);
    Lbl_SemFatura->setVisible(!gera);
    if (!gera && nota()->active() && nota()->editing()) {
        // Without an invoice the header still gets a payment form and account type: 2 is the "2 -
        // Outras" choice and "ap" the "Ativo/Passivo" one. They are written only if the header is
        // already in edit state, so viewing a note does not change it.
        nota()->setValue(QStringLiteral("forma_pagamento"), 2);
        nota()->setValue(QStringLiteral("tipo_planocontas"), QStringLiteral("ap"));
    }
}

// Decides whether closing must ask. A posted item is no longer in edit state, so the change count
// is needed to notice it. A read-only note never counts as pending.
bool TFrm_Estoque_MP_NotaFiscal::pendente() const
{
    if (!editando_)
        return false;
    return (nota()->active() && nota()->editing()) ||
           (itens()->active() && (itens()->editing() || itens()->changeCount() > 0));
}

// --- pickers ----------------------------------------------------------------------------------

// A party, supplier or carrier chosen: its id into the header and its name into the box, the
// picker's own working values, then every item recalculated.
void TFrm_Estoque_MP_NotaFiscal::AplicarEscolha(const TFiltro& r, const char* coluna, QLineEdit* caixa,
                                                 const char* onde, const std::function<void()>& contexto)
{
    // A cancelled picker changes nothing, neither the header nor the tax context.
    if (!r.F_retorno)
        return;
    try {
        if (!nota()->editing())
            nota()->edit();
        nota()->setValue(QLatin1String(coluna), r.F_id.toInt());
        caixa->setText(r.F_nome);
        // Must come before the recalculation, which receives Impostos and would otherwise work
        // with the previous party's values. The carrier passes an empty function, which this test
        // skips.
        if (contexto)
            contexto();
        nota_fiscal::Recalcular(dm(), &Impostos);
    } catch (const std::exception& e) {
        msg(e, onde);
    }
}

// Copies the client's tax flags into the context used by the item calculations. The lambda
// captures by reference, which is fine because AplicarEscolha calls it before returning.
void TFrm_Estoque_MP_NotaFiscal::EscolherCliente(const TFiltro& r)
{
    AplicarEscolha(r, "id_cliente_fornecedor", Edt_Cliente, "BitBtn1Click", [&] {
        auto& c = Impostos.ctx;
        c.idCliente = r.F_id.toInt();
        c.contribuinte = r.F_contribuinte;
        c.consumidor = r.F_consumidor;
        c.simples = r.F_simples;
        c.produtor = r.F_produtor;
        c.inscricao = r.F_incricao;
        c.liminar = r.F_liminar;
    });
}

// Writes the same header column as the client picker, so the later choice of the two decides the
// stored id. Just the supplier part of the tax context changes; the client values in it remain.
void TFrm_Estoque_MP_NotaFiscal::EscolherFornecedor(const TFiltro& r)
{
    AplicarEscolha(r, "id_cliente_fornecedor", Edt_Fornecedor, "BitBtn3Click", [&] {
        Impostos.ctx.idFornecedor = r.F_id.toInt();
        Impostos.ctx.inscricaoFornecedor = r.F_incricao;
    });
}

void TFrm_Estoque_MP_NotaFiscal::EscolherTransportadora(const TFiltro& r)
{
    AplicarEscolha(r, "id_transportadora", Edt_Transportadora, "BitBtn2Click", {});
}

// The seller is not part of the tax context, so no item is recalculated, unlike the choices that
// go through AplicarEscolha.
void TFrm_Estoque_MP_NotaFiscal::EscolherVendedor(const TFiltro& r)
{
    if (!r.F_retorno)
        return;
    if (!nota()->editing())
        nota()->edit();
    nota()->setValue(QStringLiteral("id_vendedor"), r.F_id.toInt());
    Edt_Vendedor->setText(r.F_nome);
}

void TFrm_Estoque_MP_NotaFiscal::EscolherProduto(const TFiltro& r)
{
    if (!r.F_retorno)
        return;
    try {
        // A choice made while no item is being edited starts a new one; during an edit it replaces
        // the product of the current item. The row stays in edit state until it is posted.
        if (!itens()->editing())
            itens()->append();
        itens()->setValue(QStringLiteral("id_produto"), r.F_id.toInt());
        itens()->setValue(QStringLiteral("nome_produto"), r.F_nome);
        // The code column is filled from the picker's F_descricao field, while F_nome gives the
        // name.
        itens()->setValue(QStringLiteral("codigo_produto"), r.F_descricao);
        itens()->setValue(QStringLiteral("ncm_sh"), r.f_ncm);
    } catch (const std::exception& e) {
        msg(e, "BitBtn4Click");
    }
}

// An operation touches three places: the current item, the tax context and the header. It also
// sets the item's CFOP, which depends on the states of both parties.
void TFrm_Estoque_MP_NotaFiscal::EscolherOperacao(const TFiltro_Operacao& r)
{
    if (!r.F_retorno)
        return;
    try {
        // With no item yet one is created; otherwise the current one is reopened. This differs
        // from a product choice, which appends a row when nothing is being edited.
        if (!itens()->editing())
            itens()->isEmpty() ? itens()->append() : itens()->edit();
        itens()->setValue(QStringLiteral("id_operacao"), r.F_id.toInt());
        auto& c = Impostos.ctx;
        c.zonaFranca = r.F_z_franca;
        c.consumo = r.F_consumo_p;
        c.cstPis = r.F_cst_pis;
        c.cstCofins = r.F_cst_cofins;
        if (!nota()->editing())
            nota()->edit();
        // The note takes the operation of its items when it has none yet (it cannot be stored
        // without one).
        if (nota()->value(QStringLiteral("id_operacao")).toInt() <= 0)
            nota()->setValue(QStringLiteral("id_operacao"), r.F_id.toInt());
        // The operation's details are copied into the header where the dataset has such a column;
        // a missing one is skipped. This happens at each choice, even when the header keeps the
        // operation id it already had.
        const std::pair<const char*, QString> cabecalho[] = {
            {"op_descricao", r.F_descricao_op},       {"op_tipo", r.F_tipo},
            {"op_f_ativo", r.F_f_ativo},              {"op_f_calc_custo", r.F_f_calc_custo},
            {"op_f_atualiza_estoque", r.F_f_atualiza_estoque}, {"op_cfop_interno", r.F_cfop_interno},
            {"op_cfop_externo", r.F_cfop_externo}};
        for (const auto& [campo, valor] : cabecalho)
            if (nota()->findField(QLatin1String(campo)))
                nota()->setValue(QLatin1String(campo), valor);
        const QString ufEmpresa = nota_fiscal::UfEmpresa();
        // Without a client the company's own state stands in for the party's, so both states are
        // equal and the CFOP is chosen as for a sale within the state.
        const QString ufParte = c.idCliente > 0 ? nota_fiscal::UfParte(c.idCliente) : ufEmpresa;
        itens()->setValue(QStringLiteral("id_cfop"), nota_fiscal::CfopDoItem(r.F_id, ufParte, ufEmpresa));
    } catch (const std::exception& e) {
        msg(e, "BitBtn5Click");
    }
}

void TFrm_Estoque_MP_NotaFiscal::AcrescentarInformacao(const QString& texto)
{
    if (!nota()->editing())
        nota()->edit();
    const QString atual = nota()->value(QStringLiteral("informacoes_complemateres")).toString();
    // An existing text is kept and the new one follows after a separator: "A" plus "B" gives "A |
    // B". An empty field takes the text alone, with no leading separator.
    nota()->setValue(QStringLiteral("informacoes_complemateres"),
                     atual.isEmpty() ? texto : atual + QStringLiteral(" | ") + texto);
}

// --- items ------------------------------------------------------------------------------------

void TFrm_Estoque_MP_NotaFiscal::Btn_NovoItemClick()
{
    try {
        // An item still open is posted before the new row is added, so its values are kept.
        if (itens()->editing())
            itens()->post();
        itens()->append();
        PageControl->setCurrentWidget(Tab_Itens);
        // The tab is brought forward and the field enabled before it is focused, because a
        // disabled widget does not accept focus.
        DBEdit* produto = EdtItem.value(QStringLiteral("id_produto"));
        produto->setEnabled(true);
        produto->setFocus();
    } catch (const std::exception& e) {
        msg(e, "Btn_NovoItemClick");
    }
}

// Editing needs an operation and a party in the header. When one is missing, the matching picker
// opens and the method ends whatever is chosen, so the user has to press the button again.
void TFrm_Estoque_MP_NotaFiscal::Btn_EditarItemClick()
{
    if (nota()->value(QStringLiteral("id_operacao")).toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("É preciso informar uma operacao para a Nota Fiscal!"));
        EscolherOperacao(Frm_Filtro_Operacao().ShowForm(QStringLiteral("S")));
        return;
    }
    if (nota()->value(QStringLiteral("id_cliente_fornecedor")).toInt() <= 0) {
        Dialogs::instance().warning(QStringLiteral("É preciso informar um cliente ou fornecedor para a Nota Fiscal!"));
        EscolherCliente(Frm_Filtro_CliFor().ShowForm(QStringLiteral("cliente")));
        return;
    }
    if (itens()->isEmpty())
        return;
    try {
        // The item dialog works on this same dataset row, so the row must be in edit state before
        // the dialog opens.
        if (!itens()->editing())
            itens()->edit();
        auto* f = new TFrm_Estoque_MP_Saida_Update_Itens(itens(), nota()->value(QStringLiteral("id_cliente_fornecedor")).toInt(),
                                                         this);
        // The dialog deletes itself when closed; no pointer to it may be kept after this method.
        f->setAttribute(Qt::WA_DeleteOnClose);
        // Posts the row and renews the totals once the item dialog ends. The finished signal comes
        // for acceptance and rejection alike, so this runs in both cases.
        connect(f, &QDialog::finished, this, [this] { Btn_FinalizarClick(); });
        zel::ui::Exibir(f);
    } catch (const std::exception& e) {
        msg(e, "Btn_EditarItemClick");
    }
}

// Opens the same item dialog without putting the row into edit state. The line edits are made read
// only and the save button hidden, and no totals are computed afterwards because nothing should
// have changed.
void TFrm_Estoque_MP_NotaFiscal::Btn_VisualizarClick()
{
    if (itens()->isEmpty())
        return;
    auto* f = new TFrm_Estoque_MP_Saida_Update_Itens(itens(), nota()->value(QStringLiteral("id_cliente_fornecedor")).toInt(),
                                                     this);
    f->setAttribute(Qt::WA_DeleteOnClose);
    for (QLineEdit* e : f->findChildren<QLineEdit*>())
        e->setReadOnly(true);
    f->Btn_Salvar->setVisible(false);
    zel::ui::Exibir(f);
}

void TFrm_Estoque_MP_NotaFiscal::Btn_ExcluirItemClick()
{
    if (itens()->isEmpty())
        return;
    if (Dialogs::instance().confirm(kExcluir, QStringLiteral("Confirmação de Exclusão")) != BtnYes)
        return;
    try {
        // An open edit is cancelled before removing. Cancelling a row that was never posted drops
        // it and may leave the set empty, which is why emptiness is tested a second time.
        if (itens()->editing())
            itens()->cancel();
        if (!itens()->isEmpty())
            itens()->remove();
        // The header totals still include the removed item until this runs.
        Btn_FinalizarClick();
    } catch (const std::exception& e) {
        msg(e, "Btn_ExcluirItemClick");
    }
}

void TFrm_Estoque_MP_NotaFiscal::Btn_GravarItemClick()
{
    try {
        // An edit normally writes its value when it loses focus. If the save is triggered while
        // the cursor is still in a field, that value would be missing, so the focused edit is
        // written first.
        for (DBEdit* e : EdtItem)
            if (e->hasFocus())
                e->updateRecord();
        if (!itens()->editing())
            return;
        nota_fiscal::GravarItem(*itens());
    } catch (const std::exception& e) {
        msg(e, "Btn_GravarItemClick");
    }
}

// Common end of every item change: the button, the item dialog and the deletion all come here. The
// header totals are then taken from the items.
void TFrm_Estoque_MP_NotaFiscal::Btn_FinalizarClick()
{
    try {
        // The open row is posted first so that its latest values are part of the totals.
        if (itens()->editing())
            itens()->post();
        nota_fiscal::Finalizar(*nota(), *itens());
    } catch (const std::exception& e) {
        msg(e, "Btn_FinalizarClick");
    }
}

// --- field events -----------------------------------------------------------------------------

void TFrm_Estoque_MP_NotaFiscal::focoEntrou(const QString& campo)
{
    // Prepares or checks a value as the cursor enters its field, and only while the item is being
    // edited; moving through a browsed row must not change it.
    DataSet& item = *itens();
    if (!item.editing())
        return;
    // The freight buttons write only to the header, so the context is refreshed here before an
    // entry rule can use it.
    Impostos.ctx.tipoFrete = nota()->value(QStringLiteral("tipo_frete")).toInt();
    if (campo == QLatin1String("base_calc_icms"))
        Impostos.EntrarBaseIcms(item);
    else if (campo == QLatin1String("valor_icms"))
        Impostos.EntrarValorIcms(item);
    else if (campo == QLatin1String("valor_ipi"))
        nota_fiscal::TImpostosItem::EntrarValorIpi(item);
    else if (campo == QLatin1String("valor_unitario"))
        nota_fiscal::PrecoDaTabela(item);
    else if (campo == QLatin1String("desconto")) {
        // The discount is checked on entry and gives just a warning; the cursor may stay in the
        // field.
        const QString m = nota_fiscal::ValidaDesconto(item);
        if (!m.isEmpty())
            Dialogs::instance().warning(m, kConsistencia);
    }
}

// Validates a field as the cursor leaves and returns false when it must go back there. Fields
// without a rule, and rows not being edited, return true.
bool TFrm_Estoque_MP_NotaFiscal::focoSaiu(const QString& campo)
{
    DataSet& item = *itens();
    if (!item.editing())
        return true;
    QString m;
    if (campo == QLatin1String("base_calc_ipi"))
        m = nota_fiscal::TImpostosItem::SairBaseIpi(item);
    else if (campo == QLatin1String("valor_unitario"))
        m = nota_fiscal::ValidaValorUnitario(item);
    else if (campo == QLatin1String("id_operacao"))
        m = nota_fiscal::VerificaPautaPisCofins(Impostos.ctx.idCliente, Impostos.ctx.cstPis, Impostos.ctx.cstCofins);
    if (!m.isEmpty()) {
        Dialogs::instance().warning(m, kConsistencia);
        return false;
    }
    // Quantity, unit price and discount all feed the merchandise value, so any of them renews it.
    // This comes after the checks, so a refused unit price is not used.
    if (campo == QLatin1String("quantidade") || campo == QLatin1String("valor_unitario") ||
        campo == QLatin1String("desconto"))
        nota_fiscal::CalculaMercadoria(item);
    return true;
}

bool TFrm_Estoque_MP_NotaFiscal::eventFilter(QObject* o, QEvent* e)
{
    // Up and Down act as previous and next field. The event is consumed, so the edit itself never
    // sees these keys.
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Up || k == Qt::Key_Down) {
            focusNextPrevChild(k == Qt::Key_Down);
            return true;
        }
    }
    auto* edit = qobject_cast<DBEdit*>(o);
    // Comparing the pointer, not just the column name, matters because header and items share
    // columns such as "desconto" and "valor_ipi". A header edit finds the item's edit in the map,
    // differs from it and skips the item rules.
    if (edit && EdtItem.value(edit->fieldName()) == edit) {
        try {
            if (e->type() == QEvent::FocusIn) {
                focoEntrou(edit->fieldName());
            } else if (e->type() == QEvent::FocusOut) {
                // The typed value must reach the dataset before the exit rules read it. If it
                // cannot be written the rules are skipped, and returning false lets the edit
                // handle its own focus event.
                if (!edit->updateRecord())
                    return false;
                if (!focoSaiu(edit->fieldName()))
                    QMetaObject::invokeMethod(edit, [edit] { edit->setFocus(); }, Qt::QueuedConnection);
            }
        } catch (const std::exception& ex) {
            // Rules may fail while Qt is delivering an event, and an exception must not travel
            // through the event loop, so it ends here as a message.
            msg(ex, "Exit");
        }
    }
    return QDialog::eventFilter(o, e);
}

// --- trailers and observations ----------------------------------------------------------------

void TFrm_Estoque_MP_NotaFiscal::novoEmCopia(DataSet* ds, bool novo, int qual)
{
    // Editing needs an existing row, while adding also works on an empty set.
    if (!novo && ds->isEmpty())
        return;
    try {
        // The row is opened before the dialog is created, since the dialog edits that row in
        // place.
        novo ? ds->append() : ds->edit();
        std::unique_ptr<zel::ui::CadastroDialogo> d = qual == 0   ? CriarFrm_Nf_Reboque(ds, this)
                                                      : qual == 1 ? CriarFrm_Nf_obsfisco(ds, this)
                                                                  : CriarFrm_Nf_obscont(ds, this);
        // Ownership of the dialog passes to the call; the local pointer is empty afterwards and
        // must not be used.
        zel::ui::ExibirELiberar(std::move(d));
    } catch (const std::exception& e) {
        msg(e, "Novo");
    }
}

void TFrm_Estoque_MP_NotaFiscal::excluirEmCopia(DataSet* ds)
{
    // Nothing to delete means no question. Unlike an item, these rows do not enter the note's
    // totals, so no recalculation follows.
    if (ds->isEmpty())
        return;
    if (Dialogs::instance().confirm(kExcluir, QStringLiteral("Confirmação de Exclusão")) == BtnYes)
        ds->remove();
}

// --- save and close ---------------------------------------------------------------------------

bool TFrm_Estoque_MP_NotaFiscal::Salvar()
{
    // Only the focused edit can hold a value not yet written, since the others were written on
    // losing focus. If that value is refused, nothing is saved and the dialog stays as it is.
    for (DBEdit* e : findChildren<DBEdit*>())
        if (e->hasFocus() && !e->updateRecord())
            return false;
    // The namespace is required: inside this method the plain name would find the member and call
    // itself.
    const nota_fiscal::Resultado r = nota_fiscal::Salvar(dm());
    if (!r.ok) {
        // A refusal may come without text, in which case no box is shown; the caller still learns
        // of it from the false result.
        if (!r.mensagem.isEmpty())
            Dialogs::instance().warning(r.mensagem);
        return false;
    }
    // Remembered until the next opening, because the dialog stays open after a save and closeEvent
    // later turns this into the dialog result.
    salvo_ = true;
    // The stored items now read what was written for the note.
    TDM_NF_20::Abrir(itens(), QStringLiteral("id"), r.id);
    return true;
}

// Every way of closing that reaches here first settles pending changes. Cancelling the question,
// or a save that fails, ignores the event and leaves the window and its data open.
void TFrm_Estoque_MP_NotaFiscal::closeEvent(QCloseEvent* e)
{
    if (pendente()) {
        const int r = Dialogs::instance().confirm(kPendente, QStringLiteral("Confirmação"), BtnYes | BtnNo | BtnCancel);
        if (r == BtnCancel) {
            e->ignore();
            return;
        }
        if (r == BtnYes) {
            // Salvar checks the required fields and says which are missing.
            if (!Salvar()) {
                e->ignore();
                return;
            }
        } else {
            // Answering no drops the open header edit and stores nothing.
            if (nota()->editing())
                nota()->cancel();
        }
    }
    // Reached only when the close is certain, because the datasets must survive a refused close.
    nota_fiscal::EncerrarEdicao(dm());
    e->accept();
    // The base closeEvent is not called, so the dialog is finished here with its own result. It is
    // Accepted if the note was saved at some point during this opening, even when later changes
    // were discarded.
    QDialog::done(salvo_ ? QDialog::Accepted : QDialog::Rejected);
}

// The dialog is built at the first call and reused, so the window given then stays its parent.
// QPointer turns null when that parent destroys the dialog, and the next call builds another
// instead of using a dangling pointer.
void AbrirNovaNota(QWidget* janela)
{
    static QPointer<TFrm_Estoque_MP_NotaFiscal> form;
    if (!form)
        form = new TFrm_Estoque_MP_NotaFiscal(janela);
    form->NovoShowModal();
}

// Keeps a dialog of its own, separate from the one for new notes, although both work on the same
// shared datasets. The id decides what is loaded at each call; nothing from an earlier note is
// needed.
void AbrirEditarNota(QWidget* janela, int id)
{
    static QPointer<TFrm_Estoque_MP_NotaFiscal> form;
    if (!form)
        form = new TFrm_Estoque_MP_NotaFiscal(janela);
    form->EditarShowModal(id);
}
