/*
 * Edits one product, with its fiscal data, prices, options, picture and kit, through controls
 * bound to the datasets that DadosProduto holds. ShowNovo() or ShowEditar() opens the record
 * first; exibir() then fills the look-ups and shows the window. Saving flushes typed text into the
 * dataset, validates the dataset's values and hands everything to GravarProduto(). Handlers report
 * a refusal by throwing SilentAbort, so they are connected through Protegido. Choosing an NCM, a
 * picture or a grid view goes through replaceable functions shared by all instances of the dialog.
 */
#include "stock/forms/frm_categorias_update_produtos.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/forms/frm_estoque_update_composicao.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBEdit;
namespace pr = estoque::produto;

// ---------------------------------------------------------------------------------------------

ComboLookup::ComboLookup(QWidget* parent) : QComboBox(parent)
{
    // QComboBox emits activated() only for a choice by the user, not for setCurrentIndex(), so
    // showing a record never writes to it. Choosing the blank first line stores a null.
    connect(this, &QComboBox::activated, this, [this](int i) {
        if (loading_ || !ds_ || !ds_->active())
            return;
        if (!ds_->editing())
            ds_->edit();
        // The key comes from the index `i` of the signal, not from currentIndex(): edit() can emit
        // stateChanged, whose load() puts the old choice back before this line runs.
        ds_->setValue(field_, itemData(i));
    });
}

// Meant to be called once per combo, since each call adds another set of connections. Using `this`
// as context ends them when the combo is destroyed.
void ComboLookup::bind(DataSet* ds, const QString& field)
{
    ds_ = ds;
    field_ = field;
    connect(ds, &DataSet::recordChanged, this, [this] { load(); });
    connect(ds, &DataSet::dataReset, this, [this] { load(); });
    connect(ds, &DataSet::stateChanged, this, [this] { load(); });
    connect(ds, &DataSet::fieldChanged, this, [this](const QString& f) {
        // Case is ignored because the field names come in mixed case, such as "PTR_TRT_ID_SAIDA"
        // and "ptr_grd_id"; changes to other fields do not cause a reload.
        if (f.compare(field_, Qt::CaseInsensitive) == 0)
            load();
    });
}

// The query must give the key in its first column and the text in its second. The list is rebuilt
// from scratch, so calling it again for each showing adds no duplicates.
void ComboLookup::carregar(const QString& sql)
{
    loading_ = true;
    clear();
    // Item 0 is the blank line with a null key. load() falls back to it, and its search relies on
    // the real entries starting at 1.
    addItem(QString(), QVariant());
    try {
        zel::db::Query q(sql);
        q.exec();
        while (q.next())
            addItem(q.value(1).toString(), q.value(0));
    } catch (const std::exception&) {
        // A look-up table that does not exist yet lists nothing.
    }
    loading_ = false;
    // clear() lost the selection, so the record's value has to be looked up again in the new list.
    load();
}

// Empties the field, not the list. The combo itself is not touched here; it follows through the
// dataset's fieldChanged signal, which runs load().
void ComboLookup::limpar()
{
    if (!ds_ || !ds_->active())
        return;
    if (!ds_->editing())
        ds_->edit();
    ds_->setValue(field_, QVariant());
}

// Shows the entry whose key equals the field's value, and the blank line in every other case: no
// open record, no such field, a null, or a key that is not listed. The field keeps its value even
// when the combo is blank.
void ComboLookup::load()
{
    loading_ = true;
    int idx = 0;
    // An appended record may belong to a dataset that still counts as empty, so the editing state
    // is accepted as well.
    if (ds_ && ds_->active() && (!ds_->isEmpty() || ds_->editing()) && ds_->findField(field_)) {
        const QVariant v = ds_->value(field_);
        if (!v.isNull()) {
            for (int i = 1; i < count(); ++i)
                if (itemData(i).toLongLong() == v.toLongLong()) {
                    idx = i;
                    break;
                }
        }
    }
    setCurrentIndex(idx);
    loading_ = false;
}

// ---------------------------------------------------------------------------------------------

std::function<TFrm_Categorias_Update_Produtos::EscolhaNCM(QWidget*, const QString&)>&
TFrm_Categorias_Update_Produtos::EscolherNCM()
{
    // A function-local static returned by reference: callers assign to it to install the choice
    // dialog, for all instances at once. It starts empty, and Btn_NCMClick() does nothing until it
    // is set.
    static std::function<EscolhaNCM(QWidget*, const QString&)> f;
    return f;
}
std::function<void(QWidget*, int)>& TFrm_Categorias_Update_Produtos::VisualizarGrade()
{
    // Also empty until someone assigns it; btnVisualizarClick() tests it before calling.
    static std::function<void(QWidget*, int)> f;
    return f;
}
std::function<QString(QWidget*)>& TFrm_Categorias_Update_Produtos::EscolherArquivoFoto()
{
    // Unlike the other two, this one starts with a working default, the file dialog.
    // Btn_FotoClick() calls it without a test, and an empty std::function throws when called, so a
    // replacement must be a real function.
    static std::function<QString(QWidget*)> f = [](QWidget* dono) {
        return zel::ui::AbrirArquivo(dono, QStringLiteral("Foto"),
                                     QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif);;Todos (*)"));
    };
    return f;
}

namespace {

// Paired by position with kValoresTipoItem, twelve entries each: the last text, "99 – Outras",
// belongs to the last value, "99". Add, remove or reorder entries in both lists together.
const QStringList kTiposItem = {
    QStringLiteral("00 – Mercadoria para Revenda"), QStringLiteral("01 – Matéria-Prima"),
    QStringLiteral("02 – Embalagem"), QStringLiteral("03 – Produto em Processo"),
    QStringLiteral("04 – Produto Acabado"), QStringLiteral("05 – Subproduto"),
    QStringLiteral("06 – Produto Intermediário"), QStringLiteral("07 – Material de Uso e Consumo"),
    QStringLiteral("08 – Ativo Imobilizado"), QStringLiteral("09 – Serviços"),
    QStringLiteral("10 – Outros insumos"), QStringLiteral("99 – Outras")};
const QStringList kValoresTipoItem = {QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"),
                                      QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("05"),
                                      QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
                                      QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("99")};
const QStringList kTiposProduto = {
    QStringLiteral("Matéria-prima"), QStringLiteral("Material de embalagem"), QStringLiteral("Material de uso geral"),
    QStringLiteral("Material de terceiros"), QStringLiteral("Mercadorias para revenda"),
    QStringLiteral("Insumos industriais"), QStringLiteral("Componente de máquina"),
    QStringLiteral("Indivíduos controlados"), QStringLiteral("Produto intermediário"),
    QStringLiteral("Produto em elaboração"), QStringLiteral("Produto acabado"),
    QStringLiteral("Serviços de industrialização"), QStringLiteral("Outros serviços")};
// Paired by position with kTiposProduto, thirteen entries each. The codes have gaps and are not in
// ascending order, so the position in the list never gives the code: the ninth text belongs to
// "10". Sorting one list alone would store wrong codes.
const QStringList kValoresTipoProduto = {QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),
                                         QStringLiteral("4"),  QStringLiteral("5"),  QStringLiteral("6"),
                                         QStringLiteral("7"),  QStringLiteral("8"),  QStringLiteral("10"),
                                         QStringLiteral("12"), QStringLiteral("11"), QStringLiteral("30"),
                                         QStringLiteral("31")};

QGroupBox* grupo(const QString& titulo, QWidget* pai)
{
    auto* g = new QGroupBox(titulo, pai);
    return g;
}

} // namespace

TFrm_Categorias_Update_Produtos::TFrm_Categorias_Update_Produtos(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Categorias_Update_Produtos"));
    setWindowTitle(QStringLiteral("Produto"));
    // Created before the controls because each helper below binds to its dataset. The dialog is
    // its parent.
    dados = new pr::DadosProduto(this);
    DataSet* ds = dados->CDS_Produtos;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    corpo->addWidget(PageControl1);
    auto* pagProduto = new QWidget;
    PageControl1->addTab(pagProduto, QStringLiteral("Produto"));
    auto* pagKit = new QWidget;
    PageControl1->addTab(pagKit, QStringLiteral("Kit"));

    // These helpers capture by reference and are valid only while the constructor runs. They
    // create a control, name it and bind it to a field of the product dataset.
    auto edit = [&](QWidget* pai, const char* campo, const char* nome) {
        auto* e = new DBEdit(pai);
        e->setObjectName(QLatin1String(nome));
        e->bind(ds, QLatin1String(campo));
        return e;
    };
    auto combo = [&](QWidget* pai, const char* campo, const char* nome, const QStringList& itens, const QStringList& valores) {
        auto* c = new zel::ui::DBComboBox(pai);
        c->setObjectName(QLatin1String(nome));
        c->bind(ds, QLatin1String(campo), itens, valores);
        return c;
    };
    auto lookup = [&](QWidget* pai, const char* campo, const char* nome) {
        auto* c = new ComboLookup(pai);
        c->setObjectName(QLatin1String(nome));
        c->bind(ds, QLatin1String(campo));
        return c;
    };
    auto menos = [&](QWidget* pai, ComboLookup* c, const char* nome) {
        auto* b = new QPushButton(QStringLiteral("-"), pai);
        b->setObjectName(QLatin1String(nome));
        b->setFixedWidth(24);
        // The combo pointer is captured by value, because the click comes long after this
        // constructor's locals are gone. limpar() may start an edit, hence Protegido.
        connect(b, &QPushButton::clicked, this, [c] { Protegido([&] { c->limpar(); }); });
        return b;
    };

    // Three columns: identity and fiscal data, then tax rules, stock and values, then the options.
    auto* grade = new QGridLayout(pagProduto);
    auto* esquerda = new QVBoxLayout;
    auto* meio = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    grade->addLayout(esquerda, 0, 0);
    grade->addLayout(meio, 0, 1);
    grade->addLayout(direita, 0, 2);
    grade->setColumnStretch(0, 4);
    grade->setColumnStretch(1, 4);
    grade->setColumnStretch(2, 3);

    auto* topo = new QHBoxLayout;
    Img_Foto = new QLabel(pagProduto);
    Img_Foto->setObjectName(QStringLiteral("Img_Foto"));
    Img_Foto->setFixedSize(120, 120);
    Img_Foto->setFrameShape(QFrame::Box);
    Img_Foto->setScaledContents(true);
    topo->addWidget(Img_Foto);
    auto* gInfo = grupo(QStringLiteral("Informações Gerais"), pagProduto);
    auto* fInfo = new QFormLayout(gInfo);
    Edt_Codigo = edit(gInfo, "codigo", "Edt_Codigo");
    Edt_Codigo->setMaxLength(11);
    Edt_CodigoBarras = edit(gInfo, "codigo_barras", "Edt_CodigoBarras");
    Edt_Nome = edit(gInfo, "nome", "Edt_Nome");
    Edt_Descricao = edit(gInfo, "descricao", "Edt_Descricao");
    fInfo->addRow(QStringLiteral("Código"), Edt_Codigo);
    fInfo->addRow(QStringLiteral("Codigo de Barras"), Edt_CodigoBarras);
    fInfo->addRow(QStringLiteral("Nome"), Edt_Nome);
    fInfo->addRow(QStringLiteral("Descrição"), Edt_Descricao);
    topo->addWidget(gInfo, 1);
    esquerda->addLayout(topo);

    auto* gFiscal = grupo(QStringLiteral("Fiscal"), pagProduto);
    auto* fFiscal = new QFormLayout(gFiscal);
    Edt_NCM = edit(gFiscal, "PTR_NCM", "Edt_NCM");
    // The code cannot be typed; it changes through Btn_NCMClick(), which sets id_ncm and PTR_NCM
    // together. Being disabled, the box is also passed over by escreverEdicoes().
    Edt_NCM->setEnabled(false);
    Btn_NCM = new QPushButton(QStringLiteral("..."), gFiscal);
    Btn_NCM->setObjectName(QStringLiteral("Btn_NCM"));
    Btn_NCM->setFixedWidth(30);
    auto* hNcm = new QHBoxLayout;
    hNcm->addWidget(Edt_NCM);
    hNcm->addWidget(Btn_NCM);
    fFiscal->addRow(QStringLiteral("NCM"), hNcm);
    Edt_CEAN = edit(gFiscal, "cean", "Edt_CEAN");
    Edt_CEST = edit(gFiscal, "cod_cest", "Edt_CEST");
    fFiscal->addRow(QStringLiteral("CEAN"), Edt_CEAN);
    fFiscal->addRow(QStringLiteral("CEST"), Edt_CEST);
    Cbx_TipoItem = combo(gFiscal, "PTR_TIPO_ITEM", "Cbx_TipoItem", kTiposItem, kValoresTipoItem);
    fFiscal->addRow(QStringLiteral("Tipo do Item"), Cbx_TipoItem);
    esquerda->addWidget(gFiscal);

    auto* gGeral = grupo(QString(), pagProduto);
    auto* fGeral = new QFormLayout(gGeral);
    Cbx_SubGrupo = lookup(gGeral, "id_subgrupo", "Cbx_SubGrupo");
    Edt_UniMedida = edit(gGeral, "uni_medida", "Edt_UniMedida");
    // textEdited is emitted for typing but not for setText(), so the correction does not trigger
    // itself.
    connect(Edt_UniMedida, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            // setText() moves the cursor to the end, so its position is saved and put back;
            // otherwise correcting a letter in the middle would throw the user out of place.
            const int pos = Edt_UniMedida->cursorPosition();
            Edt_UniMedida->setText(t.toUpper());
            Edt_UniMedida->setCursorPosition(pos);
        }
    });
    Edt_PesoUnitario = edit(gGeral, "peso_unit", "Edt_PesoUnitario");
    fGeral->addRow(QStringLiteral("Sub-Grupo"), Cbx_SubGrupo);
    fGeral->addRow(QStringLiteral("Uni. Medida"), Edt_UniMedida);
    fGeral->addRow(QStringLiteral("Peso Unitario"), Edt_PesoUnitario);
    esquerda->addWidget(gGeral);

    auto* gTrib = grupo(QStringLiteral("Tributação"), pagProduto);
    auto* vTrib = new QVBoxLayout(gTrib);
    // Builds one pair of tax look-ups, for "Saída" or "Entrada". `trib` and `cust` are references
    // to the dialog's members, which are filled here.
    auto subTrib = [&](const QString& titulo, ComboLookup*& trib, ComboLookup*& cust, const char* campoTrib,
                       const char* campoCust, const char* nomeTrib, const char* nomeCust) {
        auto* g = grupo(titulo, gTrib);
        auto* f = new QFormLayout(g);
        trib = lookup(g, campoTrib, nomeTrib);
        cust = lookup(g, campoCust, nomeCust);
        auto* h1 = new QHBoxLayout;
        h1->addWidget(trib, 1);
        // The button's name is put together from the combo's, giving
        // "Btn_LimpaCbx_TributacaoSaida". The temporary QByteArray lives until the whole statement
        // ends, long enough for menos() to copy the text into the object name.
        h1->addWidget(menos(g, trib, (QByteArray("Btn_Limpa") + nomeTrib).constData()));
        auto* h2 = new QHBoxLayout;
        h2->addWidget(cust, 1);
        h2->addWidget(menos(g, cust, (QByteArray("Btn_Limpa") + nomeCust).constData()));
        f->addRow(QStringLiteral("Tributação"), h1);
        f->addRow(QStringLiteral("Tributação ICMS Customizado"), h2);
        vTrib->addWidget(g);
    };
    subTrib(QStringLiteral("Saída"), Cbx_TributacaoSaida, Cbx_TribCustSaida, "PTR_TRT_ID_SAIDA", "PTR_TCI_ID_SAIDA",
            "Cbx_TributacaoSaida", "Cbx_TribCustSaida");
    subTrib(QStringLiteral("Entrada"), Cbx_TributacaoEntrada, Cbx_TribCustEntrada, "PTR_TRT_ID_ENTRADA",
            "PTR_TCI_ID_ENTRADA", "Cbx_TributacaoEntrada", "Cbx_TribCustEntrada");
    meio->addWidget(gTrib);
    esquerda->addStretch(1);

    auto* gEstoque = grupo(QStringLiteral("Estoque"), pagProduto);
    auto* fEst = new QFormLayout(gEstoque);
    Cbx_MovimentaEstoque = combo(gEstoque, "f_movimenta_estoque", "Cbx_MovimentaEstoque",
                                 {QStringLiteral("S"), QStringLiteral("N")}, {});
    Edt_EstoqueMinimo = edit(gEstoque, "PRT_ESTOQUE_MINIMO", "Edt_EstoqueMinimo");
    Edt_EstoqueMaximo = edit(gEstoque, "PRT_ESTOQUE_MAXIMO", "Edt_EstoqueMaximo");
    // A plain box, not bound to the dataset: the balance is handed in by the caller of
    // ShowEditar() and is for display only, so saving never writes it.
    Edt_SaldoFisico = new QLineEdit(gEstoque);
    Edt_SaldoFisico->setObjectName(QStringLiteral("Edt_SaldoFisico"));
    Edt_SaldoFisico->setReadOnly(true);
    fEst->addRow(QStringLiteral("Movimenta Estoque"), Cbx_MovimentaEstoque);
    fEst->addRow(QStringLiteral("Estoque Mínimo"), Edt_EstoqueMinimo);
    fEst->addRow(QStringLiteral("Estoque Máximo"), Edt_EstoqueMaximo);
    fEst->addRow(QStringLiteral("Saldo Físico"), Edt_SaldoFisico);
    meio->addWidget(gEstoque);

    auto* gValores = grupo(QStringLiteral("Valores"), pagProduto);
    auto* fVal = new QFormLayout(gValores);
    Edt_PrecoCusto = edit(gValores, "PRT_PRECO_CUSTO", "Edt_PrecoCusto");
    Edt_Markup = edit(gValores, "PRT_MARKUP", "Edt_Markup");
    Edt_ValorVenda = edit(gValores, "PRT_VALOR_VENDA", "Edt_ValorVenda");
    fVal->addRow(QStringLiteral("Preço Custo"), Edt_PrecoCusto);
    fVal->addRow(QStringLiteral("Markup %"), Edt_Markup);
    fVal->addRow(QStringLiteral("Valor de Venda"), Edt_ValorVenda);
    meio->addWidget(gValores);
    meio->addStretch(1);

    auto* gImagem = grupo(QStringLiteral("Imagem"), pagProduto);
    auto* hImg = new QHBoxLayout(gImagem);
    hImg->addWidget(new QLabel(QStringLiteral("Foto"), gImagem));
    Edt_Foto = edit(gImagem, "PTR_FOTO", "Edt_Foto");
    Btn_Foto = new QPushButton(QStringLiteral("..."), gImagem);
    Btn_Foto->setObjectName(QStringLiteral("Btn_Foto"));
    Btn_Foto->setFixedWidth(30);
    hImg->addWidget(Edt_Foto, 1);
    hImg->addWidget(Btn_Foto);
    direita->addWidget(gImagem);

    auto* gLocal = grupo(QStringLiteral(" Localização: "), pagProduto);
    auto* hLocal = new QHBoxLayout(gLocal);
    Edt_Localizacao = edit(gLocal, "PTR_LOCALIZACAO", "Edt_Localizacao");
    hLocal->addWidget(Edt_Localizacao);
    direita->addWidget(gLocal);

    auto* gLote = grupo(QStringLiteral("Lote"), pagProduto);
    auto* hLote = new QHBoxLayout(gLote);
    Chk_ControlarLote = new zel::ui::DBCheckBox(QStringLiteral("Controlar Lote"), gLote);
    Chk_ControlarLote->setObjectName(QStringLiteral("Chk_ControlarLote"));
    Chk_ControlarLote->bind(ds, QStringLiteral("controlar_lote"));
    hLote->addWidget(Chk_ControlarLote);
    direita->addWidget(gLote);

    auto* gTipo = grupo(QString(), pagProduto);
    auto* fTipo = new QFormLayout(gTipo);
    Cbx_TipoProduto = combo(gTipo, "tipo_produto", "Cbx_TipoProduto", kTiposProduto, kValoresTipoProduto);
    Cbx_Classificacao = combo(gTipo, "classe_produto", "Cbx_Classificacao",
                              {QStringLiteral("Normal"), QStringLiteral("Medicamento")},
                              {QStringLiteral("N"), QStringLiteral("M")});
    fTipo->addRow(QStringLiteral("Tipo Produto"), Cbx_TipoProduto);
    fTipo->addRow(QStringLiteral("Classificação"), Cbx_Classificacao);
    direita->addWidget(gTipo);

    auto* gGrade = grupo(QStringLiteral("Grade"), pagProduto);
    auto* hGrade = new QHBoxLayout(gGrade);
    // The check box and the grid look-up are bound to separate fields and neither switches the
    // other on or off here.
    Chk_UtilizarGrade = new zel::ui::DBCheckBox(QStringLiteral("Utilizar Grade"), gGrade);
    Chk_UtilizarGrade->setObjectName(QStringLiteral("Chk_UtilizarGrade"));
    Chk_UtilizarGrade->bind(ds, QStringLiteral("PTR_UTILIZAR_GRADE"));
    Cbx_Grade = lookup(gGrade, "ptr_grd_id", "Cbx_Grade");
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), gGrade);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    hGrade->addWidget(Chk_UtilizarGrade);
    hGrade->addWidget(Cbx_Grade, 1);
    hGrade->addWidget(menos(gGrade, Cbx_Grade, "Btn_LimpaGrade"));
    hGrade->addWidget(btnVisualizar);
    direita->addWidget(gGrade);

    auto* gTabela = grupo(QStringLiteral("Tabela de Produto"), pagProduto);
    auto* hTab = new QHBoxLayout(gTabela);
    Cbx_TabelaProduto = lookup(gTabela, "ptr_produto_tabela", "Cbx_TabelaProduto");
    hTab->addWidget(Cbx_TabelaProduto, 1);
    hTab->addWidget(menos(gTabela, Cbx_TabelaProduto, "Btn_LimpaTabelaProduto"));
    direita->addWidget(gTabela);
    direita->addStretch(1);

    // Kit tab
    auto* vKit = new QHBoxLayout(pagKit);
    DBGrid_Kit = new zel::ui::DBGrid(pagKit);
    DBGrid_Kit->setObjectName(QStringLiteral("DBGrid_Kit"));
    // Bound to its own dataset. Kit lines are changed through the buttons beside it and settled
    // together with the product.
    DBGrid_Kit->bind(dados->CDS_Produto_Kit, {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 100},
                                              {QStringLiteral("nome"), QStringLiteral("Nome"), 300},
                                              {QStringLiteral("uni_medida"), QStringLiteral("Uni. Medida"), 90},
                                              {QStringLiteral("produto_quantidade"), QStringLiteral("Quantidade"), 100, 4}});
    vKit->addWidget(DBGrid_Kit, 1);
    auto* bKit = new QVBoxLayout;
    Btn_Kit_Novo = new QPushButton(QStringLiteral("Novo"), pagKit);
    Btn_Kit_Novo->setObjectName(QStringLiteral("Btn_Kit_Novo"));
    Btn_Kit_Editar = new QPushButton(QStringLiteral("Editar"), pagKit);
    Btn_Kit_Editar->setObjectName(QStringLiteral("Btn_Kit_Editar"));
    Btn_Kit_Excluir = new QPushButton(QStringLiteral("Excluir"), pagKit);
    Btn_Kit_Excluir->setObjectName(QStringLiteral("Btn_Kit_Excluir"));
    bKit->addWidget(Btn_Kit_Novo);
    bKit->addWidget(Btn_Kit_Editar);
    bKit->addWidget(Btn_Kit_Excluir);
    bKit->addStretch(1);
    vKit->addLayout(bKit);

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));

    // Turns a handler into a slot that runs inside Protegido. Several handlers throw SilentAbort
    // or touch the database, and Qt does not support exceptions leaving a slot. Both `this` and
    // `f` are captured by value, so the slot outlives this helper.
    auto p = [this](void (TFrm_Categorias_Update_Produtos::*f)()) {
        return [this, f] { Protegido([&] { (this->*f)(); }); };
    };
    connect(Btn_Salvar, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_SalvarClick));
    connect(Btn_Cancelar, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_CancelarClick));
    connect(Btn_NCM, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_NCMClick));
    connect(Btn_Foto, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_FotoClick));
    connect(btnVisualizar, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::btnVisualizarClick));
    connect(Btn_Kit_Novo, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_Kit_NovoClick));
    connect(Btn_Kit_Editar, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_Kit_EditarClick));
    connect(Btn_Kit_Excluir, &QPushButton::clicked, this, p(&TFrm_Categorias_Update_Produtos::Btn_Kit_ExcluirClick));
    // editingFinished comes on Enter or when the box loses focus, not on setText(). Cost and
    // markup lead to the sale price and the sale price leads to the markup, and as neither update
    // by code emits this signal, the two handlers do not call each other in a loop.
    connect(Edt_PrecoCusto, &QLineEdit::editingFinished, this, p(&TFrm_Categorias_Update_Produtos::AoSairCustoMarkup));
    connect(Edt_Markup, &QLineEdit::editingFinished, this, p(&TFrm_Categorias_Update_Produtos::AoSairCustoMarkup));
    connect(Edt_ValorVenda, &QLineEdit::editingFinished, this, p(&TFrm_Categorias_Update_Produtos::AoSairValorVenda));
    resize(1260, 600);
}

TFrm_Categorias_Update_Produtos::~TFrm_Categorias_Update_Produtos() = default;

// Has to run after the record is open, because each carregar() ends by selecting the entry for the
// current field value. The lists are read again for every showing, so entries added meanwhile
// appear.
void TFrm_Categorias_Update_Produtos::preparar()
{
    PageControl1->setCurrentIndex(0);
    Cbx_SubGrupo->carregar(QStringLiteral("SELECT id, nome FROM sub_grupo ORDER BY nome"));
    // Only rules with situation 'A' and the matching type are listed. A product still holding
    // another rule shows a blank combo, although the field keeps that rule's key.
    Cbx_TributacaoSaida->carregar(QStringLiteral(
        "SELECT TRT_ID, TRT_DESCRICAO FROM TRIBUTACAO WHERE TRT_TIPO = 'S' AND TRT_SITUACAO = 'A' ORDER BY TRT_DESCRICAO"));
    Cbx_TributacaoEntrada->carregar(QStringLiteral(
        "SELECT TRT_ID, TRT_DESCRICAO FROM TRIBUTACAO WHERE TRT_TIPO = 'E' AND TRT_SITUACAO = 'A' ORDER BY TRT_DESCRICAO"));
    Cbx_TribCustSaida->carregar(QStringLiteral(
        "SELECT TCI_ID, TCI_DESCRICAO FROM TRIBUTACAO_CUST_ICMS WHERE TCI_TIPO = 'S' AND TCI_SITUACAO = 'A' "
        "ORDER BY TCI_DESCRICAO"));
    Cbx_TribCustEntrada->carregar(QStringLiteral(
        "SELECT TCI_ID, TCI_DESCRICAO FROM TRIBUTACAO_CUST_ICMS WHERE TCI_TIPO = 'E' AND TCI_SITUACAO = 'A' "
        "ORDER BY TCI_DESCRICAO"));
    Cbx_Grade->carregar(QStringLiteral("SELECT grd_id, grd_nome FROM GRADE ORDER BY grd_nome"));
    Cbx_TabelaProduto->carregar(QStringLiteral("SELECT tbp_id, tbp_descricao FROM TABELA_PRODUTO ORDER BY tbp_descricao"));
    // The picture is not bound to the dataset, so it must be refreshed by hand for each product.
    carregarFoto();
    Edt_Nome->setFocus();
}

bool TFrm_Categorias_Update_Produtos::exibir()
{
    preparar();
    // True only if the dialog ended through accept(), which in this class is reached from
    // Btn_SalvarClick().
    return zel::ui::Exibir(this) == QDialog::Accepted;
}

// Opens a new product and returns whether it was accepted. `Preencher` may be empty; if given, it
// runs on the fresh record before the window appears, so its values show up as starting values the
// user can still change.
bool TFrm_Categorias_Update_Produtos::ShowNovo(const std::function<void(zel::db::DataSet&)>& Preencher)
{
    // Cleared for each showing, so an id left from an earlier product cannot be taken for a new
    // one. Salvar() fills it.
    CodigoInserido = 0;
    dados->Novo();
    if (Preencher)
        Preencher(*dados->CDS_Produtos);
    Edt_SaldoFisico->setText(QStringLiteral("0,0000"));
    return exibir();
}

// Opens product `id` straight in edit state, so closing the window counts as pending even before
// anything is typed. `saldo` is only displayed.
bool TFrm_Categorias_Update_Produtos::ShowEditar(int id, double saldo)
{
    CodigoInserido = 0;
    dados->Abrir(id);
    // An id that finds nothing leaves the dataset empty, and then there is no record to put into
    // edit state.
    if (!dados->CDS_Produtos->isEmpty())
        dados->CDS_Produtos->edit();
    Edt_SaldoFisico->setText(pr::FormatarNumero(saldo, 4));
    return exibir();
}

void TFrm_Categorias_Update_Produtos::carregarFoto()
{
    // Cleared before any test, so a product without a picture does not keep showing the one
    // before.
    Img_Foto->clear();
    const DataSet* ds = dados->CDS_Produtos;
    if (!ds->active() || (ds->isEmpty() && !ds->editing()))
        return;
    const QString arq = ds->value(QStringLiteral("PTR_FOTO")).toString();
    // The field holds a path, not the image. If the file has been moved or deleted, the label
    // simply stays blank and the path remains in the record.
    if (!arq.isEmpty() && QFileInfo::exists(arq))
        Img_Foto->setPixmap(QPixmap(arq));
}

// Writes text still sitting in the bound boxes into the dataset. This matters because Validar()
// and GravarProduto() work from the dataset, and the box in use may not have passed on its text
// yet.
void TFrm_Categorias_Update_Produtos::escreverEdicoes()
{
    for (DBEdit* e : findChildren<DBEdit*>())
        if (e->isEnabled() && !e->isReadOnly() && !e->updateRecord())
            throw zel::ui::SilentAbort();
}

// Checks the dataset's values, not the boxes, so escreverEdicoes() must come first. The code is
// tested for duplicates before the required fields, and each failure gives its own message.
bool TFrm_Categorias_Update_Produtos::Validar()
{
    DataSet* ds = dados->CDS_Produtos;
    const QString codigo = ds->value(QStringLiteral("codigo")).toString();
    // The product's own id goes along, so that an existing product can be told apart from another
    // one holding the same code.
    if (pr::CodigoEmUso(codigo, ds->value(QStringLiteral("id")))) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Codigo do produto já existe!"));
        return false;
    }
    pr::CamposProduto c;
    c.nome = ds->value(QStringLiteral("nome")).toString();
    c.unidade = ds->value(QStringLiteral("uni_medida")).toString();
    c.ncm = ds->value(QStringLiteral("PTR_NCM")).toString();
    c.tipoProduto = ds->value(QStringLiteral("tipo_produto"));
    c.movimentaEstoque = ds->value(QStringLiteral("f_movimenta_estoque")).toString();
    // The text shown is used here, not the key: a stored 0 or a rule no longer listed leaves the
    // combo blank and so hands over an empty text, although the field is not null.
    c.textoTributacaoSaida = Cbx_TributacaoSaida->currentText();
    const QString faltam = pr::CamposFaltando(c);
    if (!faltam.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(faltam);
        return false;
    }
    return true;
}

// The one save path, for the button and for the close question. Returns false when validation
// fails; a refused box, or an error thrown while storing, leaves by exception instead.
bool TFrm_Categorias_Update_Produtos::Salvar()
{
    escreverEdicoes();
    if (!Validar())
        return false;
    const int id = pr::GravarProduto(*dados);
    // A positive result is the id of a product just created, which is kept in CodigoInserido and
    // announced. Any other result skips the message and still counts as saved.
    if (id > 0) {
        CodigoInserido = id;
        zel::ui::Dialogs::instance().information(QStringLiteral("Produto gerado com o código: [") +
                                                 dados->CDS_Produtos->value(QStringLiteral("codigo")).toString() +
                                                 QStringLiteral("]."));
    }
    return true;
}

void TFrm_Categorias_Update_Produtos::Btn_SalvarClick()
{
    if (!Salvar())
        return;
    // Raised around accept() so that a close event arriving during it passes closeEvent() without
    // the question. It is set only after Salvar() has succeeded, so a failed save leaves the
    // question in force.
    fechando_ = true;
    accept();
    fechando_ = false;
}

// Discards without asking, since pressing "Cancelar" is already the answer.
void TFrm_Categorias_Update_Produtos::Btn_CancelarClick()
{
    if (dados->CDS_Produtos->editing())
        dados->CDS_Produtos->cancel();
    if (dados->CDS_Produto_Kit->editing())
        dados->CDS_Produto_Kit->cancel();
    // cancel() drops only the kit line being edited; lines already posted or removed are pending
    // in the dataset, and this call undoes them.
    dados->CDS_Produto_Kit->cancelUpdates();
    fechando_ = true;
    reject();
    fechando_ = false;
}

// Returns whether the window may close. Either an open product edit or a pending kit change is
// enough to ask, so a change to the kit alone is not lost silently.
bool TFrm_Categorias_Update_Produtos::FormCloseQuery()
{
    const bool pendente = dados->CDS_Produtos->editing() || dados->CDS_Produto_Kit->changeCount() > 0;
    if (!pendente)
        return true;
    switch (zel::ui::PerguntarSalvarAntesDeSair()) {
    case zel::ui::BtnYes: {
        // Starts as false and is set only if Salvar() returns. When saving is refused, or an
        // exception ends the call inside Protegido, the window stays open with the user's data.
        bool salvo = false;
        Protegido([&] { salvo = Salvar(); });
        return salvo;
    }
    case zel::ui::BtnNo:
        if (dados->CDS_Produtos->editing())
            dados->CDS_Produtos->cancel();
        dados->CDS_Produto_Kit->cancelUpdates();
        return true;
    // Any answer other than yes or no keeps the window open and both datasets as they are.
    default:
        return false;
    }
}

void TFrm_Categorias_Update_Produtos::closeEvent(QCloseEvent* e)
{
    // The flag is tested first, so closing by "Salvar" or "Cancelar" never reaches the question.
    // Otherwise the base class handles the event only once FormCloseQuery() has agreed.
    if (fechando_ || FormCloseQuery())
        zel::ui::TFrm_Cadastro_Model::closeEvent(e);
    else
        e->ignore();
}

// Lets the user choose an NCM, then copies its default tax rules into the product. The four
// look-up combos are not touched here; they follow through the dataset's signals.
void TFrm_Categorias_Update_Produtos::Btn_NCMClick()
{
    if (!EscolherNCM())
        return;
    DataSet* ds = dados->CDS_Produtos;
    const EscolhaNCM r = EscolherNCM()(this, ds->value(QStringLiteral("id_ncm")).toString());
    if (!r.escolhido)
        return;
    if (!ds->editing())
        ds->edit();
    // Id and code are set together so that the hidden key and the code shown in the box describe
    // the same NCM.
    ds->setValue(QStringLiteral("id_ncm"), r.id);
    ds->setValue(QStringLiteral("PTR_NCM"), r.codigo);
    // The NCM's default tax rules (a missing one arrives as 0).
    zel::db::Query q(QStringLiteral("SELECT NCM_TRT_ID_SAIDA, NCM_TRT_ID_ENTRADA, NCM_TCI_ID_SAIDA, NCM_TCI_ID_ENTRADA "
                                    "FROM nf_ncm WHERE CODIGO = :codigo"));
    q.bind(QStringLiteral("codigo"), r.codigo);
    q.exec();
    // A found NCM overwrites all four rules, including ones chosen by hand; if the code is not in
    // nf_ncm, the product keeps its rules.
    if (q.next()) {
        // toInt() turns a null into 0, so the field gets 0 and not null. With no entry of key 0 in
        // the list, the combo then shows its blank line.
        ds->setValue(QStringLiteral("PTR_TRT_ID_SAIDA"), q.value(0).toInt());
        ds->setValue(QStringLiteral("PTR_TRT_ID_ENTRADA"), q.value(1).toInt());
        ds->setValue(QStringLiteral("PTR_TCI_ID_SAIDA"), q.value(2).toInt());
        ds->setValue(QStringLiteral("PTR_TCI_ID_ENTRADA"), q.value(3).toInt());
    }
}

void TFrm_Categorias_Update_Produtos::Btn_FotoClick()
{
    const QString arq = EscolherArquivoFoto()(this);
    // An empty name means that no file was chosen, and the present picture stays.
    if (arq.isEmpty())
        return;
    DataSet* ds = dados->CDS_Produtos;
    if (!ds->editing())
        ds->edit();
    // Only the path is stored, and the file stays where it is. carregarFoto() has to follow, since
    // it reads the path from the record.
    ds->setValue(QStringLiteral("PTR_FOTO"), arq);
    carregarFoto();
}

void TFrm_Categorias_Update_Produtos::btnVisualizarClick()
{
    const QVariant g = dados->CDS_Produtos->value(QStringLiteral("ptr_grd_id"));
    // The test is on the stored key, not on the "Utilizar Grade" box: without a grid chosen, the
    // user is warned and led to the look-up.
    if (g.isNull()) {
        zel::ui::Dialogs::instance().warning(
            QStringLiteral("Para visualizar a grade é necessário preencher o campo \"Grade\". Favor verificar."),
            QStringLiteral("Mensagem do Sistema"));
        Cbx_Grade->setFocus();
        return;
    }
    if (VisualizarGrade())
        VisualizarGrade()(this, g.toInt());
}

// Runs when either the cost or the markup box is left. The calculation takes the texts as typed,
// since the dataset may not hold them yet. It ends in one of three ways: a message, a new sale
// price, or nothing to change.
void TFrm_Categorias_Update_Produtos::AoSairCustoMarkup()
{
    DataSet* ds = dados->CDS_Produtos;
    // Leaving a box can happen with no product open; an appended record is accepted even though
    // the dataset may still count as empty.
    if (!ds->active() || (ds->isEmpty() && !ds->editing()))
        return;
    const pr::ResultadoPreco r = pr::AoSairCustoOuMarkup(Edt_PrecoCusto->text(), Edt_Markup->text());
    if (!r.mensagem.isEmpty()) {
        zel::ui::Dialogs::instance().warning(r.mensagem);
        if (!ds->editing())
            ds->edit();
        // A refused input resets the markup to 0 in the record and in the box, so that the refused
        // text cannot be written later, and the user is put back in the box.
        ds->setValue(QStringLiteral("PRT_MARKUP"), 0);
        Edt_Markup->setText(QStringLiteral("0"));
        Edt_Markup->setFocus();
        // Ends the handler without a second message, since the warning has already been shown.
        throw zel::ui::SilentAbort();
    }
    if (r.valorVenda) {
        // Both typed values go into the record before the price worked out from them. If either is
        // refused, the old sale price stays, so the three fields do not drift apart.
        if (!Edt_PrecoCusto->updateRecord() || !Edt_Markup->updateRecord())
            return;
        if (!ds->editing())
            ds->edit();
        ds->setValue(QStringLiteral("PRT_VALOR_VENDA"), *r.valorVenda);
    }
}

// The reverse path: cost and sale price give the markup. When the calculation returns nothing, the
// record and the markup box are left alone.
void TFrm_Categorias_Update_Produtos::AoSairValorVenda()
{
    DataSet* ds = dados->CDS_Produtos;
    if (!ds->active() || (ds->isEmpty() && !ds->editing()))
        return;
    if (const auto m = pr::AoSairValorVenda(Edt_PrecoCusto->text(), Edt_ValorVenda->text())) {
        if (!Edt_ValorVenda->updateRecord())
            return;
        if (!ds->editing())
            ds->edit();
        // The result comes as text, so it is read back into a number for the record, with 0 if it
        // cannot be read, while the box gets the text itself.
        ds->setValue(QStringLiteral("PRT_MARKUP"), pr::LerNumero(*m).value_or(0));
        Edt_Markup->setText(*m);
    }
}

// Adds a kit line without storing the product first. The kit dialog is created once, with this
// window as parent, and shared with "Editar".
void TFrm_Categorias_Update_Produtos::Btn_Kit_NovoClick()
{
    DataSet* kit = dados->CDS_Produto_Kit;
    if (!dlgKit_)
        dlgKit_ = new TFrm_Estoque_Update_Composicao(kit, this);
    const QVariant id = dados->CDS_Produtos->value(QStringLiteral("id"));
    kit->append();
    // A product not stored yet may have no id, and its lines then carry 0 as parent. append() has
    // to come first, because setValue() writes to the current record.
    kit->setValue(QStringLiteral("produto_pai_id"), id.isNull() ? QVariant(0) : id);
    dlgKit_->Exibir();
}

void TFrm_Categorias_Update_Produtos::Btn_Kit_EditarClick()
{
    DataSet* kit = dados->CDS_Produto_Kit;
    // edit() needs a current line, so an empty kit ends here without a message.
    if (kit->isEmpty())
        return;
    if (!dlgKit_)
        dlgKit_ = new TFrm_Estoque_Update_Composicao(kit, this);
    // The line is put into edit state before the dialog opens, matching append() in the "Novo"
    // handler, so the dialog finds the dataset ready for writing in both cases.
    kit->edit();
    dlgKit_->Exibir();
}

void TFrm_Categorias_Update_Produtos::Btn_Kit_ExcluirClick()
{
    DataSet* kit = dados->CDS_Produto_Kit;
    // The active test covers a kit dataset that is not open. Both cases give the same request to
    // select a line, and no confirmation is asked for when there is nothing to delete.
    if (!kit->active() || kit->isEmpty()) {
        zel::ui::Dialogs::instance().message(QStringLiteral("Atenção"),
                                             QStringLiteral("Favor selecionar um Kit para ser excluído."),
                                             zel::ui::Icon::Warning, zel::ui::BtnOk);
        return;
    }
    if (zel::ui::Dialogs::instance().confirm(QStringLiteral("Você realmente deseja excluir este produto do Kit?")) ==
        zel::ui::BtnYes)
        kit->remove();   // pending until the product is saved
}

