/*
 * Lists stored productions in a grid and records new ones through a dialog built on first use and
 * then kept. Btn_NovoClick resets the dialog with novo(), shows it and reloads the grid only if
 * salvo came back true. In the dialog the picker sets the product and its sheet together; saving
 * runs lerCampos, ValidarProducao and GravarProducao in that order. While emInsercao_ is true,
 * closeEvent asks whether to save, so the save and cancel handlers clear it before closing.
 */
#include "stock/legacy/forms/frm_estoque_producao.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/seletor_produto.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::Dialogs;

TFrm_Estoque_Producao::TFrm_Estoque_Producao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Producao"));
    CDS_Producao = new zel::db::DataSet(this);
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(180);
    auto* v = new QVBoxLayout(esquerdo);
    Btn_Novo = new QPushButton(QStringLiteral("Novo"), esquerdo);
    Btn_Novo->setObjectName(QStringLiteral("Btn_Novo"));
    Btn_Atualizar = new QPushButton(QStringLiteral("Atualizar"), esquerdo);
    Btn_Atualizar->setObjectName(QStringLiteral("Btn_Atualizar"));
    v->addWidget(Btn_Novo);
    v->addWidget(Btn_Atualizar);
    v->addStretch(1);
    h->addWidget(esquerdo);
    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Bound while the data set is still closed; rows appear once Inicializar opens it at the end
    // of the constructor. The field nome comes from the query's sub-select, the other three from
    // p.*.
    DBGrid1->bind(CDS_Producao, {{QStringLiteral("data"), QStringLiteral("Data"), 90},
                                 {QStringLiteral("nome"), QStringLiteral("Nome"), 260},
                                 {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 90},
                                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), 260}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_NovoClick(); }); });
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Protegido([&] { Inicializar(); }); });
    Inicializar();
}

void TFrm_Estoque_Producao::Inicializar()
{
    titulo = QStringLiteral("Produção");
    CDS_Producao->close();
    // The sub-select keeps a production listed even when no materia_prima row matches its
    // id_produto: nome is then null, where an inner join would drop the row. Among productions
    // with equal data, the higher id comes first.
    CDS_Producao->setSql(QStringLiteral("SELECT p.*, (SELECT a.nome FROM materia_prima a WHERE a.id = p.id_produto) AS nome "
                                        "FROM producao p ORDER BY p.data DESC, p.id DESC"));
    CDS_Producao->open();
}

TFrm_Estoque_Producao_Update* TFrm_Estoque_Producao::dialogo()
{
    // Reused between entries, so what the last use left in the dialog stays until novo() resets
    // it. The QPointer is null before the first call and again after onClose deletes the dialog;
    // the next call then builds a new one.
    if (!dialogo_)
        dialogo_ = new TFrm_Estoque_Producao_Update(this);
    return dialogo_;
}

void TFrm_Estoque_Producao::Btn_NovoClick()
{
    dialogo()->novo();
    zel::ui::Exibir(dialogo());
    if (dialogo()->salvo)
        Inicializar();
}

void TFrm_Estoque_Producao::onClose()
{
    CDS_Producao->close();
    delete dialogo_;
}

TFrm_Estoque_Producao_Update::TFrm_Estoque_Producao_Update(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Producao_Update"));
    setWindowTitle(QStringLiteral("Produção"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    Edt_Data = new zel::ui::DateEdit(this);
    Edt_Data->setObjectName(QStringLiteral("Edt_Data"));
    Edt_Descricao = new QLineEdit(this);
    Edt_Descricao->setObjectName(QStringLiteral("Edt_Descricao"));
    Edt_Descricao->setMaxLength(100);
    Edt_Quantidade = new QLineEdit(this);
    Edt_Quantidade->setObjectName(QStringLiteral("Edt_Quantidade"));
    // The upper bound of 999999999 fits in a 32-bit int, so lerCampos can use toInt without
    // overflow; a blank quantity becomes 0 there.
    Edt_Quantidade->setValidator(new QIntValidator(0, 999999999, Edt_Quantidade));
    Edt_Produto = new QLineEdit(this);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(30);
    auto* hp = new QHBoxLayout;
    hp->addWidget(Edt_Produto, 1);
    hp->addWidget(Button1);
    f->addRow(QStringLiteral("Produto"), hp);
    f->addRow(QStringLiteral("Data"), Edt_Data);
    f->addRow(QStringLiteral("Descricao"), Edt_Descricao);
    f->addRow(QStringLiteral("Quantidade"), Edt_Quantidade);
    v->addLayout(f);
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), this);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    hb->addWidget(Btn_Salvar);
    hb->addWidget(Btn_Cancelar);
    v->addLayout(hb);
    resize(480, 200);
    connect(Button1, &QPushButton::clicked, this, [this] { Protegido([&] { Button1Click(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CancelarClick(); }); });
}

void TFrm_Estoque_Producao_Update::novo()
{
    // The sheet must go with the old record, or it would be checked and stored with the new one.
    // salvo must fall too, or cancelling this entry would still reload the list because of an
    // earlier save.
    producao = estoque::legado::Producao{};
    producao.data = QDate::currentDate();
    ficha.clear();
    salvo = false;
    emInsercao_ = true;
    Edt_Produto->clear();
    Edt_Data->setDate(producao.data);
    Edt_Descricao->clear();
    Edt_Quantidade->clear();
}

void TFrm_Estoque_Producao_Update::lerCampos()
{
    producao.data = Edt_Data->date();
    producao.descricao = Edt_Descricao->text();
    producao.quantidade = Edt_Quantidade->text().toInt();
}

void TFrm_Estoque_Producao_Update::Button1Click()
{
    const TFiltro r = estoque::seletor::EscolherProdutoAcabado(QString::number(producao.id_produto));
    // Cancelling the picker leaves the former product, name and ficha untouched; a choice replaces
    // all three, because validation and storing take producao and ficha as a pair.
    if (!r.F_retorno)
        return;
    producao.id_produto = r.F_id.toInt();
    Edt_Produto->setText(r.F_nome);
    ficha = estoque::legado::FichaTecnica(producao.id_produto);
}

bool TFrm_Estoque_Producao_Update::Validar()
{
    lerCampos();
    const QString m = estoque::legado::ValidarProducao(producao, ficha);
    if (m.isEmpty())
        return true;
    // ficha is empty when no product was picked yet or when the sheet lookup gave no lines; the
    // message is then shown plain, otherwise as a warning.
    if (ficha.isEmpty())
        Dialogs::instance().plain(m);
    else
        Dialogs::instance().warning(m, QStringLiteral("Atenção"));
    return false;
}

bool TFrm_Estoque_Producao_Update::Gravar()
{
    const QString m = estoque::legado::GravarProducao(producao, ficha);
    if (!m.isEmpty()) {
        Dialogs::instance().plain(m);
        return false;
    }
    salvo = true;
    return true;
}

bool TFrm_Estoque_Producao_Update::Btn_SalvarClick()
{
    // Gravar is not reached when Validar refuses the data, and either failure leaves the dialog
    // open with its fields. The flag falls before close() because close() runs closeEvent at once,
    // which would otherwise ask about a production already stored.
    if (!Validar() || !Gravar())
        return false;
    emInsercao_ = false;
    close();
    return true;
}

void TFrm_Estoque_Producao_Update::Btn_CancelarClick()
{
    emInsercao_ = false;
    close();
}

void TFrm_Estoque_Producao_Update::closeEvent(QCloseEvent* e)
{
    if (emInsercao_) {
        const int r = Dialogs::instance().confirm(
            QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\n\r\nDeseja salvar os registros antes de sair?"),
            QStringLiteral("Confirmação"), zel::ui::BtnYes | zel::ui::BtnNo | zel::ui::BtnCancel);
        if (r == zel::ui::BtnCancel) {
            e->ignore();
            return;
        }
        if (r == zel::ui::BtnYes) {
            // ok turns true only if both calls succeed, so a save cut short inside Protegido
            // counts as failed and the dialog stays open.
            bool ok = false;
            Protegido([&] { ok = Validar() && Gravar(); });
            if (!ok) {
                e->ignore();
                return;
            }
        }
        emInsercao_ = false;
    }
    QDialog::closeEvent(e);
}
