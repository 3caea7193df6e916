#include "stock/compras/forms/frm_mec_ordem_compra.h"

#include "app/formatacao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/compras/forms/telas_compras.h"
#include "stock/seletor_produto.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::db::FieldType;
using zel::ui::Dialogs;

namespace {

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

QLineEdit* caixa(const char* nome, QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QString dataTexto(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The close question of the editors; Yes, No or Cancel.
int PerguntarSalvar()
{
    return Dialogs::instance().confirm(
        QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\n\r\nDeseja salvar os registros antes de sair?"),
        QStringLiteral("Confirmação"), zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel);
}

} // namespace

// ------------------------------------------------------------------------ purchase needs

std::function<void(QWidget*)>& TFrm_Mec_Lista_OCompra::Imprimir()
{
    static std::function<void(QWidget*)> f;
    return f;
}

TFrm_Mec_Lista_OCompra::TFrm_Mec_Lista_OCompra(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Mec_Lista_OCompra"));
    CDS_ListaOC = new DataSet(this);
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(180);
    auto* v = new QVBoxLayout(esquerdo);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo);
    Btn_Relatorio = botao(QStringLiteral("Relatorio"), "Btn_Relatorio", esquerdo);
    v->addWidget(Btn_Atualizar);
    v->addWidget(Btn_Relatorio);
    v->addStretch(1);
    h->addWidget(esquerdo);
    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(CDS_ListaOC, {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 80},
                                {QStringLiteral("nome"), QStringLiteral("Nome"), 240},
                                {QStringLiteral("quantidade_usada"), QStringLiteral("Quantidade Usada"), 120, 4},
                                {QStringLiteral("quantidade_reservada"), QStringLiteral("Quantidade Reservada"), 140, 4},
                                {QStringLiteral("saldo_fisico"), QStringLiteral("Quantidade Fisica"), 120, 4},
                                {QStringLiteral("ordem_compra"), QStringLiteral("OC Feita"), 100, 4},
                                {QStringLiteral("oc"), QStringLiteral("OC"), 100, 4},
                                {QStringLiteral("saldo"), QStringLiteral("Saldo"), 100, 4}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Protegido([&] { Inicializar(); }); });
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] {
        Protegido([&] {
            if (Imprimir())
                Imprimir()(this);
        });
    });
    Inicializar();
}

void TFrm_Mec_Lista_OCompra::Inicializar()
{
    titulo = QStringLiteral("Relação de Ordem de Compra");
    Btn_Relatorio->setVisible(static_cast<bool>(Imprimir()));
    compras::AbrirNecessidades(*CDS_ListaOC);
}

// ------------------------------------------------------------------------ purchase-order list

TFrm_Mec_Ordem_Compra::TFrm_Mec_Ordem_Compra(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Mec_Ordem_Compra"));
    CDS_Ordem_Compra = new DataSet(this);
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(260);
    auto* v = new QVBoxLayout(esquerdo);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo);
    Btn_Editar = botao(QStringLiteral("Editar"), "Btn_Editar", esquerdo);
    Btn_Novo = botao(QStringLiteral("Novo"), "Btn_Novo", esquerdo);
    v->addWidget(Btn_Atualizar);
    v->addWidget(Btn_Editar);
    v->addWidget(Btn_Novo);
    // Each panel takes part in the filter while it is expanded (ticked).
    auto painel = [&](const QString& t, const char* nome) {
        auto* g = new QGroupBox(t, esquerdo);
        g->setObjectName(QLatin1String(nome));
        g->setCheckable(true);
        v->addWidget(g);
        return g;
    };
    Panel_Cliente = painel(QStringLiteral("Cliente"), "Panel_Cliente");
    auto* hc = new QHBoxLayout(Panel_Cliente);
    Edt_Cliente = caixa("Edt_Cliente", Panel_Cliente, true);
    Btn_Cliente = botao(QStringLiteral("..."), "Btn_Cliente", Panel_Cliente);
    Btn_Cliente->setFixedWidth(30);
    hc->addWidget(Edt_Cliente);
    hc->addWidget(Btn_Cliente);
    Panel_ID = painel(QStringLiteral("ID"), "Panel_ID");
    auto* hi = new QHBoxLayout(Panel_ID);
    Edt_ID = caixa("Edt_ID", Panel_ID);
    Edt_ID->setValidator(new QIntValidator(0, 999999999, Edt_ID));
    hi->addWidget(Edt_ID);
    Panel_Data = painel(QStringLiteral("Data"), "Panel_Data");
    auto* gd = new QGridLayout(Panel_Data);
    Edt_Data1 = new zel::ui::DateEdit(Panel_Data);
    Edt_Data1->setObjectName(QStringLiteral("Edt_Data1"));
    Edt_Data1->setMaxLength(10);
    Edt_Data2 = new zel::ui::DateEdit(Panel_Data);
    Edt_Data2->setObjectName(QStringLiteral("Edt_Data2"));
    gd->addWidget(new QLabel(QStringLiteral("Intervalo de"), Panel_Data), 0, 0);
    gd->addWidget(Edt_Data1, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("Até"), Panel_Data), 1, 0);
    gd->addWidget(Edt_Data2, 1, 1);
    Panel_Status = painel(QStringLiteral("Status"), "Panel_Status");
    auto* hs = new QHBoxLayout(Panel_Status);
    Edt_Status = caixa("Edt_Status", Panel_Status);
    Edt_Status->setToolTip(QStringLiteral("Ex.: 1 , 2 ou 3"));
    hs->addWidget(Edt_Status);
    auto* gf = new QGroupBox(QStringLiteral("Filtro"), esquerdo);
    auto* hf = new QHBoxLayout(gf);
    Btn_Filtrar = botao(QStringLiteral("Filtrar"), "Btn_Filtrar", gf);
    hf->addWidget(Btn_Filtrar);
    v->addWidget(gf);
    v->addStretch(1);
    h->addWidget(esquerdo);
    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(CDS_Ordem_Compra, {{QStringLiteral("id_ordem_compra"), QStringLiteral("ID"), 70},
                                     {QStringLiteral("nome"), QStringLiteral("Nome"), 260},
                                     {QStringLiteral("data"), QStringLiteral("Data"), 90},
                                     {QStringLiteral("data_baixa"), QStringLiteral("Data Baixa"), 90},
                                     {QStringLiteral("f_status"), QStringLiteral("Status"), 90}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);
    auto p = [this](void (TFrm_Mec_Ordem_Compra::*f)()) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    connect(Btn_Atualizar, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra::Inicializar));
    connect(Btn_Editar, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra::Btn_EditarClick));
    connect(Btn_Novo, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra::Btn_NovoClick));
    connect(Btn_Cliente, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra::Btn_ClienteClick));
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Protegido([&] { Filtrar(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, p(&TFrm_Mec_Ordem_Compra::Btn_EditarClick));
    Inicializar();
}

TFrm_Mec_Ordem_Compra::~TFrm_Mec_Ordem_Compra() = default;

void TFrm_Mec_Ordem_Compra::Inicializar()
{
    titulo = QStringLiteral("Ordem de Compra");
    id_cliente.clear();
    Edt_Cliente->clear();
    Edt_Status->clear();
    Edt_ID->clear();
    Panel_Data->setChecked(true);
    Panel_ID->setChecked(false);
    Panel_Cliente->setChecked(false);
    Panel_Status->setChecked(false);
    QDate inicio = QDate::currentDate();
    try {
        inicio = compras::DataInicialOrdemCompra();
    } catch (const std::exception&) {
        // The start date is a convenience: today will do.
    }
    Edt_Data1->setDate(inicio);
    Edt_Data2->setDate(QDate::currentDate());
    try {
        Filtrar();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception&) {
        Dialogs::instance().plain(QStringLiteral("Erro"));
    }
}

bool TFrm_Mec_Ordem_Compra::Filtrar()
{
    compras::CriteriosOrdemCompra c;
    c.data = Panel_Data->isChecked();
    c.de = Edt_Data1->text();
    c.ate = Edt_Data2->text();
    c.cliente = Panel_Cliente->isChecked();
    c.nomeCliente = Edt_Cliente->text();
    c.idCliente = id_cliente.toInt();
    c.status = Panel_Status->isChecked();
    c.textoStatus = Edt_Status->text();
    c.id = Panel_ID->isChecked();
    c.textoId = Edt_ID->text();
    const estoque::TFiltro_SQL f = compras::MontarFiltroOrdemCompra(c);
    if (!f.F_Retorno) {
        Dialogs::instance().plain(f.mensagem);
        return false;
    }
    compras::AbrirOrdensCompra(*CDS_Ordem_Compra, f);
    return true;
}

void TFrm_Mec_Ordem_Compra::Btn_ClienteClick()
{
    const QString atual = CDS_Ordem_Compra->active() && !CDS_Ordem_Compra->isEmpty()
                              ? CDS_Ordem_Compra->value(QStringLiteral("id_clifor")).toString()
                              : QString();
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(atual, QStringLiteral("all"));
    if (r.F_retorno) {
        id_cliente = r.F_id;
        Edt_Cliente->setText(r.F_nome);
    }
}

TFrm_Mec_Ordem_Compra_Update* TFrm_Mec_Ordem_Compra::editor()
{
    if (!editor_)
        editor_ = new TFrm_Mec_Ordem_Compra_Update(this);
    return editor_;
}

void TFrm_Mec_Ordem_Compra::Btn_EditarClick()
{
    if (!CDS_Ordem_Compra->active() || CDS_Ordem_Compra->isEmpty())
        return;
    const int id = CDS_Ordem_Compra->value(QStringLiteral("id_ordem_compra")).toInt();
    editor()->editShow(id);
    if (editor()->salvo) {
        CDS_Ordem_Compra->refresh();
        CDS_Ordem_Compra->locate(QStringLiteral("id_ordem_compra"), id);
    }
}

void TFrm_Mec_Ordem_Compra::Btn_NovoClick()
{
    editor()->novoShow();
    if (editor()->salvo) {
        CDS_Ordem_Compra->refresh();
        CDS_Ordem_Compra->locate(QStringLiteral("id_ordem_compra"), editor()->ordem.id_ordem_compra);
    }
}

void TFrm_Mec_Ordem_Compra::onClose()
{
    CDS_Ordem_Compra->close();
    delete editor_;
}

// ------------------------------------------------------------------------ purchase-order editor

TFrm_Mec_Ordem_Compra_Update::TFrm_Mec_Ordem_Compra_Update(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Mec_Ordem_Compra_Update"));
    setWindowTitle(QStringLiteral("Cadastro Ordem de Compra"));
    CDS_Tmp_Ordem_Compra_Itens = new DataSet(this);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_produto"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("valor_unitario"), FieldType::Float);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("total_produto"), FieldType::Float);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_ordem_compra"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_tabelapreco"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("nome_produto"), FieldType::String, 100);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("quantidade"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->createDataSet();

    auto* v = new QVBoxLayout(this);
    auto* gDados = new QGroupBox(QStringLiteral("Dados Ordem de Compra"), this);
    auto* gl = new QGridLayout(gDados);
    Edt_Numero = caixa("Edt_Numero", gDados, true);
    Edt_Data = caixa("Edt_Data", gDados, true);
    Edt_Data->setMaxLength(10);
    Edt_Cliente = caixa("Edt_Cliente", gDados, true);
    Btn_Cliente = botao(QStringLiteral("..."), "Btn_Cliente", gDados);
    Btn_Cliente->setFixedWidth(30);
    Edt_Status = caixa("Edt_Status", gDados, true);
    Edt_DataBaixa = caixa("Edt_DataBaixa", gDados, true);
    gl->addWidget(new QLabel(QStringLiteral("Numero"), gDados), 0, 0);
    gl->addWidget(Edt_Numero, 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("Data"), gDados), 0, 1);
    gl->addWidget(Edt_Data, 1, 1);
    gl->addWidget(new QLabel(QStringLiteral("Cliente/Fornecedor"), gDados), 0, 2);
    auto* hc = new QHBoxLayout;
    hc->addWidget(Edt_Cliente);
    hc->addWidget(Btn_Cliente);
    gl->addLayout(hc, 1, 2);
    gl->addWidget(new QLabel(QStringLiteral("Status"), gDados), 0, 3);
    gl->addWidget(Edt_Status, 1, 3);
    gl->addWidget(new QLabel(QStringLiteral("Data Baixa"), gDados), 0, 4);
    gl->addWidget(Edt_DataBaixa, 1, 4);
    gl->setColumnStretch(2, 1);
    v->addWidget(gDados);

    auto* gItens = new QGroupBox(QStringLiteral("Itens"), this);
    auto* hi = new QHBoxLayout(gItens);
    DBGrid_Itens = new zel::ui::DBGrid(gItens);
    DBGrid_Itens->setObjectName(QStringLiteral("DBGrid_Itens"));
    DBGrid_Itens->bind(CDS_Tmp_Ordem_Compra_Itens, {{QStringLiteral("nome_produto"), QStringLiteral("Nome"), 280},
                                                    {QStringLiteral("valor_unitario"), QStringLiteral("Valor Unitário"), 110},
                                                    {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 90},
                                                    {QStringLiteral("total_produto"), QStringLiteral("Total"), 110}});
    hi->addWidget(DBGrid_Itens, 1);
    auto* vb = new QVBoxLayout;
    Btn_NovoItem = botao(QStringLiteral("Novo"), "Btn_NovoItem", gItens);
    Btn_EditarItem = botao(QStringLiteral("Editar"), "Btn_EditarItem", gItens);
    Btn_ExcluirItem = botao(QStringLiteral("Excluir"), "Btn_ExcluirItem", gItens);
    vb->addWidget(Btn_NovoItem);
    vb->addWidget(Btn_EditarItem);
    vb->addWidget(Btn_ExcluirItem);
    vb->addStretch(1);
    hi->addLayout(vb);
    v->addWidget(gItens, 1);

    auto* gTotais = new QGroupBox(QStringLiteral("Totais"), this);
    auto* ht = new QGridLayout(gTotais);
    Edt_TotalProdutos = caixa("Edt_TotalProdutos", gTotais, true);
    Edt_Desconto = new zel::ui::NumberEdit(2, gTotais);
    Edt_Desconto->setObjectName(QStringLiteral("Edt_Desconto"));
    Edt_Acrescimo = new zel::ui::NumberEdit(2, gTotais);
    Edt_Acrescimo->setObjectName(QStringLiteral("Edt_Acrescimo"));
    Edt_Total = caixa("Edt_Total", gTotais, true);
    const char* rot[] = {"Total de Produtos", "Desconto", "Acréscimo", "Total"};
    QWidget* ws[] = {Edt_TotalProdutos, Edt_Desconto, Edt_Acrescimo, Edt_Total};
    for (int i = 0; i < 4; ++i) {
        ht->addWidget(new QLabel(QString::fromUtf8(rot[i]), gTotais), 0, i);
        ht->addWidget(ws[i], 1, i);
    }
    v->addWidget(gTotais);

    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    Btn_Cancelar = botao(QStringLiteral("Cancelar"), "Btn_Cancelar", this);
    Btn_Salvar = botao(QStringLiteral("Salvar"), "Btn_Salvar", this);
    Btn_Aprovado = botao(QStringLiteral("Aprovado"), "Btn_Aprovado", this);
    Btn_Recebido = botao(QStringLiteral("Recebido"), "Btn_Recebido", this);
    for (QPushButton* b : {Btn_Cancelar, Btn_Salvar, Btn_Aprovado, Btn_Recebido})
        hb->addWidget(b);
    v->addLayout(hb);
    resize(820, 520);

    auto p = [this](void (TFrm_Mec_Ordem_Compra_Update::*f)()) {
        return [this, f] { Protegido([&] { (this->*f)(); }); };
    };
    connect(Btn_Salvar, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_SalvarClick));
    connect(Btn_Aprovado, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_AprovadoClick));
    connect(Btn_Recebido, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_RecebidoClick));
    connect(Btn_Cancelar, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_CancelarClick));
    connect(Btn_Cliente, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_ClienteClick));
    connect(Btn_NovoItem, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_NovoItemClick));
    connect(Btn_EditarItem, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_EditarItemClick));
    connect(Btn_ExcluirItem, &QPushButton::clicked, this, p(&TFrm_Mec_Ordem_Compra_Update::Btn_ExcluirItemClick));
    connect(Edt_Desconto, &QLineEdit::editingFinished, this, p(&TFrm_Mec_Ordem_Compra_Update::RecalcularTotais));
    connect(Edt_Acrescimo, &QLineEdit::editingFinished, this, p(&TFrm_Mec_Ordem_Compra_Update::RecalcularTotais));
    retrato_ = new zel::ui::RetratoJanela(this);
}

TFrm_Mec_Ordem_Compra_Update::~TFrm_Mec_Ordem_Compra_Update() = default;

TFrm_Mec_Ordem_Compra_Cadastro_Itens* TFrm_Mec_Ordem_Compra_Update::editorItens()
{
    if (!itens_)
        itens_ = new TFrm_Mec_Ordem_Compra_Cadastro_Itens(CDS_Tmp_Ordem_Compra_Itens, this);
    return itens_;
}

void TFrm_Mec_Ordem_Compra_Update::carregarBuffer()
{
    DataSet& b = *CDS_Tmp_Ordem_Compra_Itens;
    b.createDataSet();
    for (const compras::ItemOrdemCompra& i : ordem.itens) {
        b.append();
        b.setValue(QStringLiteral("id"), i.id);
        b.setValue(QStringLiteral("id_produto"), i.id_produto);
        b.setValue(QStringLiteral("valor_unitario"), i.valor_unitario);
        b.setValue(QStringLiteral("quantidade"), i.quantidade);
        b.setValue(QStringLiteral("id_ordem_compra"), ordem.id_ordem_compra);
        b.setValue(QStringLiteral("id_tabelapreco"), i.id_tabelapreco);
        b.setValue(QStringLiteral("nome_produto"), i.nome_produto);
        b.setValue(QStringLiteral("total_produto"), i.total_produto);
        b.post();
    }
    if (!b.isEmpty())
        b.first();
}

void TFrm_Mec_Ordem_Compra_Update::lerBuffer()
{
    ordem.itens.clear();
    const DataSet& b = *CDS_Tmp_Ordem_Compra_Itens;
    for (int r = 0; r < b.recordCount(); ++r) {
        compras::ItemOrdemCompra i;
        i.id = b.valueAt(r, QStringLiteral("id")).toInt();
        i.id_produto = b.valueAt(r, QStringLiteral("id_produto")).toInt();
        i.valor_unitario = b.valueAt(r, QStringLiteral("valor_unitario")).toDouble();
        i.quantidade = b.valueAt(r, QStringLiteral("quantidade")).toInt();
        i.total_produto = b.valueAt(r, QStringLiteral("total_produto")).toDouble();
        i.id_tabelapreco = b.valueAt(r, QStringLiteral("id_tabelapreco")).toInt();
        i.nome_produto = b.valueAt(r, QStringLiteral("nome_produto")).toString();
        ordem.itens << i;
    }
    ordem.desconto_orcamento = Edt_Desconto->value();
    ordem.acrescimo_orcamento = Edt_Acrescimo->value();
}

void TFrm_Mec_Ordem_Compra_Update::mostrar()
{
    Edt_Numero->setText(ordem.id_ordem_compra > 0 ? QString::number(ordem.id_ordem_compra) : QString());
    Edt_Data->setText(dataTexto(ordem.data));
    Edt_Cliente->setText(ordem.nome_clifor);
    Edt_Status->setText(compras::RotuloStatus(ordem.status));
    Edt_DataBaixa->clear();   // the box nothing fills
    Edt_Desconto->setValue(ordem.desconto_orcamento);
    Edt_Acrescimo->setValue(ordem.acrescimo_orcamento);
    Edt_TotalProdutos->setText(FloatToMoeda(ordem.total_produto));
    Edt_Total->setText(FloatToMoeda(ordem.total_orcamento));
    AplicarEstado();
}

void TFrm_Mec_Ordem_Compra_Update::AplicarEstado()
{
    const compras::EstadoEditor e = compras::EstadoDoEditor(ordem.status);
    Btn_Aprovado->setEnabled(e.aprovado);
    Btn_Recebido->setEnabled(e.recebido);
    Btn_Salvar->setEnabled(e.salvar);
    Btn_NovoItem->setEnabled(e.itens);
    Btn_EditarItem->setEnabled(e.itens);
    Btn_ExcluirItem->setEnabled(e.itens);
    DBGrid_Itens->setEnabled(e.itens);
    Btn_Cliente->setEnabled(e.cliente);
    Edt_Desconto->setEnabled(e.descontoAcrescimo);
    Edt_Acrescimo->setEnabled(e.descontoAcrescimo);
}

void TFrm_Mec_Ordem_Compra_Update::novoShow()
{
    ordem = compras::NovaOrdemCompra();
    carregarBuffer();
    salvo = false;
    emEdicao_ = true;
    mostrar();
    zel::ui::Exibir(this);
}

void TFrm_Mec_Ordem_Compra_Update::editShow(int idOrdemCompra)
{
    ordem = compras::CarregarOrdemCompra(idOrdemCompra);
    carregarBuffer();
    salvo = false;
    emEdicao_ = true;
    mostrar();
    zel::ui::Exibir(this);
}

void TFrm_Mec_Ordem_Compra_Update::RecalcularTotais()
{
    lerBuffer();
    compras::RecalcularTotais(ordem);
    Edt_TotalProdutos->setText(FloatToMoeda(ordem.total_produto));
    Edt_Total->setText(FloatToMoeda(ordem.total_orcamento));
}

bool TFrm_Mec_Ordem_Compra_Update::executar(const std::function<bool()>& acao)
{
    lerBuffer();
    if (!acao())
        return false;
    salvo = true;
    carregarBuffer();
    mostrar();
    emEdicao_ = false;
    close();
    return true;
}

void TFrm_Mec_Ordem_Compra_Update::Btn_SalvarClick()
{
    executar([this] { return compras::SalvarOrdemCompra(ordem); });
}

void TFrm_Mec_Ordem_Compra_Update::Btn_AprovadoClick()
{
    executar([this] { return compras::AprovarOrdemCompra(ordem); });
}

void TFrm_Mec_Ordem_Compra_Update::Btn_RecebidoClick()
{
    executar([this] { return compras::ReceberOrdemCompra(ordem); });
}

void TFrm_Mec_Ordem_Compra_Update::Btn_CancelarClick()
{
    emEdicao_ = false;
    close();
}

void TFrm_Mec_Ordem_Compra_Update::Btn_ClienteClick()
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(ordem.id_clifor), QStringLiteral("all"));
    if (r.F_retorno) {
        ordem.id_clifor = r.F_id.toInt();
        ordem.nome_clifor = r.F_nome;
        Edt_Cliente->setText(r.F_nome);
    }
}

void TFrm_Mec_Ordem_Compra_Update::Btn_NovoItemClick()
{
    CDS_Tmp_Ordem_Compra_Itens->append();
    editorItens()->mostrar();
    RecalcularTotais();
}

void TFrm_Mec_Ordem_Compra_Update::Btn_EditarItemClick()
{
    if (CDS_Tmp_Ordem_Compra_Itens->isEmpty())
        return;
    CDS_Tmp_Ordem_Compra_Itens->edit();
    editorItens()->mostrar();
    RecalcularTotais();
}

void TFrm_Mec_Ordem_Compra_Update::Btn_ExcluirItemClick()
{
    if (CDS_Tmp_Ordem_Compra_Itens->isEmpty())
        return;
    if (Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja excluir?"),
                                     QStringLiteral("Confirmação de Exclusão")) != zel::ui::BtnYes)
        return;
    CDS_Tmp_Ordem_Compra_Itens->remove();
    RecalcularTotais();
}

void TFrm_Mec_Ordem_Compra_Update::closeEvent(QCloseEvent* e)
{
    // Nothing typed or added since the editor was shown: nothing to ask.
    if (emEdicao_ && !retrato_->alterado())
        emEdicao_ = false;
    if (emEdicao_) {
        const int r = PerguntarSalvar();
        if (r == zel::ui::BtnCancel) {
            e->ignore();
            return;
        }
        if (r == zel::ui::BtnYes) {
            bool ok = false;
            Protegido([&] {
                lerBuffer();
                ok = compras::SalvarOrdemCompra(ordem);
            });
            if (!ok) {
                e->ignore();
                return;
            }
            salvo = true;
        }
        emEdicao_ = false;
    }
    QDialog::closeEvent(e);
}

// ------------------------------------------------------------------------ item editor

TFrm_Mec_Ordem_Compra_Cadastro_Itens::TFrm_Mec_Ordem_Compra_Cadastro_Itens(DataSet* b, QWidget* parent)
    : QDialog(parent), buffer(b)
{
    setObjectName(QStringLiteral("Frm_Mec_Ordem_Compra_Cadastro_Itens"));
    setWindowTitle(QStringLiteral("Cadastro de Itens"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    Edt_Produto = caixa("Edt_Produto", this, true);
    Btn_Produto = botao(QStringLiteral("..."), "Btn_Produto", this);
    Btn_Produto->setFixedWidth(30);
    auto* hp = new QHBoxLayout;
    hp->addWidget(Edt_Produto, 1);
    hp->addWidget(Btn_Produto);
    f->addRow(QStringLiteral("Produto"), hp);
    Edt_ValorUnitario = new zel::ui::NumberEdit(2, this);
    Edt_ValorUnitario->setObjectName(QStringLiteral("Edt_ValorUnitario"));
    f->addRow(QStringLiteral("Valor Unitário"), Edt_ValorUnitario);
    Edt_Quantidade = caixa("Edt_Quantidade", this);
    Edt_Quantidade->setValidator(new QIntValidator(0, 999999999, Edt_Quantidade));
    f->addRow(QStringLiteral("Quantidade"), Edt_Quantidade);
    Edt_Total = caixa("Edt_Total", this, true);
    f->addRow(QStringLiteral("Total"), Edt_Total);
    v->addLayout(f);
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    Btn_Salvar = botao(QStringLiteral("Salvar"), "Btn_Salvar", this);
    Btn_Cancelar = botao(QStringLiteral("Cancelar"), "Btn_Cancelar", this);
    hb->addWidget(Btn_Salvar);
    hb->addWidget(Btn_Cancelar);
    v->addLayout(hb);
    resize(460, 200);
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CancelarClick(); }); });
    connect(Edt_ValorUnitario, &QLineEdit::editingFinished, this, [this] { CalcularTotal(); });
    connect(Edt_Quantidade, &QLineEdit::editingFinished, this, [this] { CalcularTotal(); });
}

void TFrm_Mec_Ordem_Compra_Cadastro_Itens::mostrar()
{
    const auto txt = [this](const char* f) { return buffer->value(QLatin1String(f)); };
    Edt_Produto->setText(txt("nome_produto").toString());
    const QVariant vu = txt("valor_unitario");
    Edt_ValorUnitario->setText(vu.isNull() ? QString() : FloatToMoeda(vu.toDouble()));
    const QVariant q = txt("quantidade");
    Edt_Quantidade->setText(q.isNull() ? QString() : QString::number(q.toInt()));
    const QVariant t = txt("total_produto");
    Edt_Total->setText(t.isNull() ? QString() : FloatToMoeda(t.toDouble()));
    fechando_ = false;
    zel::ui::Exibir(this);
}

void TFrm_Mec_Ordem_Compra_Cadastro_Itens::CalcularTotal()
{
    if (Edt_ValorUnitario->text().trimmed().isEmpty() || Edt_Quantidade->text().trimmed().isEmpty())
        return;
    Edt_Total->setText(FloatToMoeda(Edt_ValorUnitario->value() * Edt_Quantidade->text().toInt()));
}

void TFrm_Mec_Ordem_Compra_Cadastro_Itens::Btn_ProdutoClick()
{
    const TFiltro r = estoque::seletor::EscolherProduto(buffer->value(QStringLiteral("id_produto")).toString());
    if (!r.F_retorno)
        return;
    buffer->setValue(QStringLiteral("id_produto"), r.F_id.toInt());
    buffer->setValue(QStringLiteral("nome_produto"), r.F_nome);
    Edt_Produto->setText(r.F_nome);
}

bool TFrm_Mec_Ordem_Compra_Cadastro_Itens::Btn_SalvarClick()
{
    CalcularTotal();
    const QString m = compras::ValidarItemOrdemCompra(buffer->value(QStringLiteral("id_produto")).toInt(),
                                                     Edt_ValorUnitario->text(), Edt_Quantidade->text(), Edt_Total->text());
    if (!m.isEmpty()) {
        Dialogs::instance().warning(m, QStringLiteral("Atenção"));
        Dialogs::instance().plain(m);
        return false;
    }
    const double vu = Edt_ValorUnitario->value();
    const int q = Edt_Quantidade->text().toInt();
    buffer->setValue(QStringLiteral("valor_unitario"), vu);
    buffer->setValue(QStringLiteral("quantidade"), q);
    buffer->setValue(QStringLiteral("total_produto"), std::round(vu * q * 100.0) / 100.0);
    buffer->post();
    fechando_ = true;
    close();
    return true;
}

void TFrm_Mec_Ordem_Compra_Cadastro_Itens::Btn_CancelarClick()
{
    if (buffer->editing())
        buffer->cancel();
    fechando_ = true;
    close();
}

void TFrm_Mec_Ordem_Compra_Cadastro_Itens::closeEvent(QCloseEvent* e)
{
    if (!fechando_ && buffer->editing()) {
        const int r = PerguntarSalvar();
        if (r == zel::ui::BtnCancel) {
            e->ignore();
            return;
        }
        if (r == zel::ui::BtnYes) {
            bool ok = false;
            Protegido([&] { ok = Btn_SalvarClick(); });
            if (!ok)
                e->ignore();
            return;
        }
        buffer->cancel();
    }
    QDialog::closeEvent(e);
}

// ------------------------------------------------------------------------ entry points

namespace compras {

QWidget* ShowLista_OCompra(QWidget* painel) { return new TFrm_Mec_Lista_OCompra(painel); }

QWidget* ShowOrdemCompra(QWidget* painel) { return new TFrm_Mec_Ordem_Compra(painel); }

} // namespace compras
