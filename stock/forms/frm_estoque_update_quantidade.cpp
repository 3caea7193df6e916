#include "stock/forms/frm_estoque_update_quantidade.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/produto_regras.h"
#include "stock/seletor_produto.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrm_Estoque_Update_Quantidade::TFrm_Estoque_Update_Quantidade(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Update_Quantidade"));
    setWindowTitle(QStringLiteral("Altertar quantidade saída/entrada"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    Edt_Produto = new QLineEdit(this);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setReadOnly(true);
    Btn_Produto = new QPushButton(QStringLiteral("..."), this);
    Btn_Produto->setObjectName(QStringLiteral("Btn_Produto"));
    Btn_Produto->setFixedWidth(30);
    auto* h = new QHBoxLayout;
    h->addWidget(Edt_Produto, 1);
    h->addWidget(Btn_Produto);
    f->addRow(QStringLiteral("Produto"), h);
    Cbx_Tipo = new QComboBox(this);
    Cbx_Tipo->setObjectName(QStringLiteral("Cbx_Tipo"));
    f->addRow(QStringLiteral("Tipo"), Cbx_Tipo);
    Edt_Quantidade = new QLineEdit(this);
    Edt_Quantidade->setObjectName(QStringLiteral("Edt_Quantidade"));
    f->addRow(QStringLiteral("Quantidade"), Edt_Quantidade);
    Edt_Valor = new QLineEdit(this);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    f->addRow(QStringLiteral("Valor"), Edt_Valor);
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    resize(460, 190);
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CancelarClick(); }); });
}

void TFrm_Estoque_Update_Quantidade::carregarTipos()
{
    // The list shows each type's direction (the column tipo), keyed by its id.
    const int antes = idTipo();
    Cbx_Tipo->clear();
    tipos_.clear();
    zel::db::Query q(QStringLiteral("SELECT id, tipo FROM estoque_tipo ORDER BY id"));
    q.exec();
    while (q.next()) {
        Cbx_Tipo->addItem(q.value(1).toString());
        tipos_.append(q.value(0).toInt());
    }
    Cbx_Tipo->setCurrentIndex(int(tipos_.indexOf(antes)));
}

int TFrm_Estoque_Update_Quantidade::idTipo() const
{
    const int i = Cbx_Tipo->currentIndex();
    return (i >= 0 && i < tipos_.size()) ? tipos_[i] : 0;
}

void TFrm_Estoque_Update_Quantidade::Inicializar()
{
    carregarTipos();
    Edt_Quantidade->clear();
    Edt_Produto->clear();
    Edt_Valor->clear();
    id_produto = 0;
}

void TFrm_Estoque_Update_Quantidade::Exibir()
{
    Inicializar();
    zel::ui::Exibir(this);
}

void TFrm_Estoque_Update_Quantidade::Btn_ProdutoClick()
{
    const TFiltro r = estoque::seletor::EscolherProduto(QString::number(id_produto));
    if (r.F_retorno) {
        id_produto = r.F_id.toInt();
        Edt_Produto->setText(r.F_nome);
    }
}

bool TFrm_Estoque_Update_Quantidade::Validar()
{
    const QString faltam = estoque::movimento::ValidarQuantidade(id_produto, Edt_Quantidade->text(), idTipo());
    if (faltam.isEmpty())
        return true;
    zel::ui::AvisarCamposObrigatorios(faltam);
    return false;
}

void TFrm_Estoque_Update_Quantidade::Gravar()
{
    const double q = *estoque::produto::LerNumero(Edt_Quantidade->text());
    const auto v = estoque::produto::LerNumero(Edt_Valor->text());
    if (!v) {
        // The value is not checked before; a text that is not a number stops the save.
        zel::ui::Dialogs::instance().error(QStringLiteral("'%1' não é um valor numérico válido.").arg(Edt_Valor->text()));
        throw zel::ui::SilentAbort();
    }
    ultimoLancamento = estoque::movimento::LancarManual(id_produto, idTipo(), q, *v);
}

bool TFrm_Estoque_Update_Quantidade::Btn_SalvarClick()
{
    if (!Validar())
        return false;
    Gravar();
    accept();
    return true;
}

void TFrm_Estoque_Update_Quantidade::Btn_CancelarClick()
{
    reject();
}
