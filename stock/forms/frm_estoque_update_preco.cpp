/*
 * Collects a product, a type, a value and a party and records them through LancarUltimoPreco.
 * Exibir resets the form with FormShow before each display; the pickers then fill id_produto and
 * id_clifor, while the edits show just the names. Both ways of saving, the button and the question
 * on closing, run Validar and then Gravar. pendente_ stays true from FormShow until an entry is
 * recorded or given up, and while it is true closing the window asks first.
 */
#include "stock/forms/frm_estoque_update_preco.h"

#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/produto_regras.h"
#include "stock/seletor_produto.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFrm_Estoque_Update_Preco::TFrm_Estoque_Update_Preco(QWidget* parent) : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Update_Preco"));
    setWindowTitle(QStringLiteral("Altertar ultimo preço de venda/compra"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    auto escolha = [this, f](const QString& rotulo, QLineEdit*& edt, QPushButton*& btn, const char* nEdt,
                             const char* nBtn) {
        edt = new QLineEdit(this);
        edt->setObjectName(QLatin1String(nEdt));
        edt->setReadOnly(true);
        btn = new QPushButton(QStringLiteral("..."), this);
        btn->setObjectName(QLatin1String(nBtn));
        btn->setFixedWidth(30);
        auto* h = new QHBoxLayout;
        h->addWidget(edt, 1);
        h->addWidget(btn);
        f->addRow(rotulo, h);
    };
    escolha(QStringLiteral("Produto"), Edt_Produto, Btn_Produto, "Edt_Produto", "Btn_Produto");
    Cbx_Tipo = new QComboBox(this);
    Cbx_Tipo->setObjectName(QStringLiteral("Cbx_Tipo"));
    f->addRow(QStringLiteral("Tipo"), Cbx_Tipo);
    Edt_Preco = new QLineEdit(this);
    Edt_Preco->setObjectName(QStringLiteral("Edt_Preco"));
    f->addRow(QStringLiteral("Valor"), Edt_Preco);
    escolha(QStringLiteral("Cliente/Fornecedor"), Edt_CliFor, Btn_CliFor, "Edt_CliFor", "Btn_CliFor");
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    resize(480, 200);
    connect(Btn_Produto, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ProdutoClick(); }); });
    connect(Btn_CliFor, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CliForClick(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_CancelarClick(); }); });
}

void TFrm_Estoque_Update_Preco::carregarTipos()
{
    Cbx_Tipo->clear();
    // tipos_ runs parallel to the combo box: position i holds the id of item i. Both are emptied
    // and filled together, otherwise idTipo would return the id of another type.
    tipos_.clear();
    zel::db::Query q(QStringLiteral("SELECT id, nome FROM estoque_tipo ORDER BY id"));
    q.exec();
    while (q.next()) {
        Cbx_Tipo->addItem(q.value(1).toString());
        tipos_.append(q.value(0).toInt());
    }
    // A new entry has no type yet.
    Cbx_Tipo->setCurrentIndex(-1);
}

int TFrm_Estoque_Update_Preco::idTipo() const
{
    // Returns 0 when nothing is selected. If the query gave the ids 3 and 7, index 1 yields 7 and
    // index -1 yields 0.
    const int i = Cbx_Tipo->currentIndex();
    return (i >= 0 && i < tipos_.size()) ? tipos_[i] : 0;
}

void TFrm_Estoque_Update_Preco::FormShow()
{
    carregarTipos();
    Edt_Preco->clear();
    Edt_Produto->clear();
    Edt_CliFor->clear();
    // The ids are reset along with the texts; a leftover id would be saved although its field
    // looks empty.
    id_produto = 0;
    id_clifor = 0;
    pendente_ = true;
}

void TFrm_Estoque_Update_Preco::Exibir()
{
    FormShow();
    zel::ui::Exibir(this);
}

void TFrm_Estoque_Update_Preco::Btn_ProdutoClick()
{
    const TFiltro r = estoque::seletor::EscolherProduto(QString::number(id_produto));
    // A cancelled pick keeps the earlier product, both its id and its name.
    if (r.F_retorno) {
        id_produto = r.F_id.toInt();
        Edt_Produto->setText(r.F_nome);
    }
}

void TFrm_Estoque_Update_Preco::Btn_CliForClick()
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString::number(id_clifor), QStringLiteral("all"));
    if (r.F_retorno) {
        id_clifor = r.F_id.toInt();
        Edt_CliFor->setText(r.F_nome);
    }
}

bool TFrm_Estoque_Update_Preco::Validar()
{
    // An empty result means the entry is complete; otherwise the text goes into the
    // required-fields notice.
    const QString faltam = estoque::movimento::ValidarPreco(id_produto, Edt_Preco->text(), idTipo(), id_clifor);
    if (faltam.isEmpty())
        return true;
    zel::ui::AvisarCamposObrigatorios(faltam);
    return false;
}

void TFrm_Estoque_Update_Preco::Gravar()
{
    // The parsed value is dereferenced directly, so this may run only after Validar has accepted
    // the text, as both callers ensure.
    const double v = *estoque::produto::LerNumero(Edt_Preco->text());
    ultimoLancamento = estoque::movimento::LancarUltimoPreco(id_produto, idTipo(), id_clifor, v);
    // Cleared only once the entry was recorded. If LancarUltimoPreco throws, the input still
    // counts as pending.
    pendente_ = false;
}

bool TFrm_Estoque_Update_Preco::Btn_SalvarClick()
{
    if (!Validar())
        return false;
    Gravar();
    accept();
    return true;
}

void TFrm_Estoque_Update_Preco::Btn_CancelarClick()
{
    // Has to come before reject(), so that a close event raised by it finds nothing pending and
    // does not ask.
    pendente_ = false;
    reject();
}

void TFrm_Estoque_Update_Preco::closeEvent(QCloseEvent* e)
{
    // A failed save keeps the dialog open with the user's input.
    bool fechar = !pendente_;
    // fechar starts as false here and is set only when the question returns normally. If Gravar
    // throws, the assignment is skipped and the close event is ignored.
    if (pendente_)
        Protegido([&] {
            fechar = zel::ui::PerguntarAoFechar(
                [this] {
                    if (!Validar())
                        return false;
                    // Saves without calling accept(), because the close event under way already
                    // closes the window.
                    Gravar();
                    return true;
                },
                [this] { pendente_ = false; });
        });
    if (fechar)
        zel::ui::TFrm_Cadastro_Model::closeEvent(e);
    else
        e->ignore();
}
