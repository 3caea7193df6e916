#include "bank_slips/forms/frm_cadastrar_remessa.h"

#include "bank_slips/forms/grade_marcacao.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/remessa_bancaria.h"
#include "platform/db/connection.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using vorq::TRemessaBancaria;

TfrmCadastrarRemessa::TfrmCadastrarRemessa(vorq::TVorqBoleto& Boleto, QWidget* parent)
    : QDialog(parent), remessa_(new TRemessaBancaria(Boleto, zel::db::Connection::shared(), this))
{
    setObjectName(QStringLiteral("frmCadastrarRemessa"));
    setWindowTitle(QStringLiteral("Remessa Bancária"));
    resize(1000, 600);
    auto* raiz = new QVBoxLayout(this);

    auto* filtro = new QGroupBox(QStringLiteral(" Filtro: "));
    auto* lf = new QHBoxLayout(filtro);
    lf->addWidget(new QLabel(QStringLiteral("Conta")));
    cbConta = new QComboBox;
    cbConta->setObjectName(QStringLiteral("cbConta"));
    cbConta->setMinimumWidth(220);
    lf->addWidget(cbConta);
    auto* periodo = new QGroupBox(QStringLiteral(" Período: "));
    auto* lp = new QHBoxLayout(periodo);
    rgPeriodo = new QButtonGroup(this);
    const char* itens[] = {"Todos", "Emissão", "Vencimento"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(itens[i]));
        r->setObjectName(QStringLiteral("rgPeriodo%1").arg(i));
        rgPeriodo->addButton(r, i);
        lp->addWidget(r);
    }
    rgPeriodo->button(0)->setChecked(true);
    lf->addWidget(periodo);
    edtInicial = new zel::ui::DateEdit;
    edtInicial->setObjectName(QStringLiteral("edtInicial"));
    edtFinal = new zel::ui::DateEdit;
    edtFinal->setObjectName(QStringLiteral("edtFinal"));
    edtInicial->setDate(QDate::currentDate());
    edtFinal->setDate(QDate::currentDate());
    lf->addWidget(edtInicial);
    lf->addWidget(new QLabel(QStringLiteral("Até")));
    lf->addWidget(edtFinal);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"));
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    lf->addWidget(btnFiltrar);
    lf->addStretch();
    raiz->addWidget(filtro);

    auto* lista = new QGroupBox(QStringLiteral(" Contas a Receber: "));
    auto* ll = new QVBoxLayout(lista);
    grdTitulo = new zel::ui::DBGrid;
    grdTitulo->setObjectName(QStringLiteral("grdTitulo"));
    ll->addWidget(grdTitulo);
    raiz->addWidget(lista, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnGerar = new QPushButton(QStringLiteral("Gerar"));
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnGerar);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
    connect(grdTitulo, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { grdTituloCellClick(i.row()); });
}

void TfrmCadastrarRemessa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrado_)
        FormShow();
}

void TfrmCadastrarRemessa::FormShow()
{
    mostrado_ = true;
    boleto_telas::PreencherContas(cbConta);
    remessa_->Filtrar(boleto_telas::ContaEscolhida(cbConta), TRemessaBancaria::pTodos, {}, {});
    // What the file asks of each title beside its tick: registering it, or writing it off.
    grdTitulo->bind(remessa_->ContasReceber, {{QStringLiteral("Selecionar"), QStringLiteral(" "), 28},
                                              {QStringLiteral("instrucao"), QStringLiteral("Instrução"), 70},
                                              {QStringLiteral("id"), QStringLiteral("Código"), 55},
                                              {QStringLiteral("nome"), QStringLiteral("Cliente"), 180},
                                              {QStringLiteral("historico"), QStringLiteral("Histórico"), 130},
                                              {QStringLiteral("emissao"), QStringLiteral("Emissão"), 80},
                                              {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 90},
                                              {QStringLiteral("numero"), QStringLiteral("Parcela"), 55},
                                              {QStringLiteral("valor"), QStringLiteral("Valor"), 90},
                                              {QStringLiteral("crp_nosso_numero"), QStringLiteral("Nosso Número"), 130},
                                              {QStringLiteral("nome_1"), QStringLiteral("Conta"), 140}});
    boleto_telas::InstalarMarcacao(grdTitulo, 0);
}

void TfrmCadastrarRemessa::btnFiltrarClick()
{
    const auto p = static_cast<TRemessaBancaria::TPeriodo>(qMax(0, rgPeriodo->checkedId()));
    remessa_->Filtrar(boleto_telas::ContaEscolhida(cbConta), p, edtInicial->date(), edtFinal->date());
}

void TfrmCadastrarRemessa::grdTituloCellClick(int Linha)
{
    if (!remessa_->ContasReceber->active() || !remessa_->ContasReceber->moveTo(Linha))
        return;
    remessa_->Marcar();
}

void TfrmCadastrarRemessa::btnGerarClick()
{
    remessa_->Gerar(boleto_telas::ContaEscolhida(cbConta));
}

void TfrmCadastrarRemessa::btnFecharClick()
{
    reject();
}
