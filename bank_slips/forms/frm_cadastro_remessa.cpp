#include "bank_slips/forms/frm_cadastro_remessa.h"

#include "bank_slips/forms/frm_cadastrar_remessa.h"
#include "bank_slips/remessa_bancaria.h"
#include "platform/db/connection.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using vorq::TRemessaBancaria;

std::function<void(TfrmCadastrarRemessa&)>& TFrm_Cadastro_Remessa::AoAbrirNovo()
{
    static std::function<void(TfrmCadastrarRemessa&)> f;
    return f;
}

TFrm_Cadastro_Remessa::TFrm_Cadastro_Remessa(vorq::TVorqBoleto& Boleto, QWidget* AOwner)
    : QWidget(AOwner), boleto_(Boleto), remessa_(new TRemessaBancaria(Boleto, zel::db::Connection::shared(), this))
{
    setObjectName(QStringLiteral("Frm_Cadastro_Remessa"));
    auto* raiz = new QHBoxLayout(this);

    // side panel
    auto* lado = new QWidget;
    lado->setFixedWidth(190);
    auto* ll = new QVBoxLayout(lado);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* cadastro = new QGroupBox(QStringLiteral("Cadastro"));
    auto* lc = new QVBoxLayout(cadastro);
    Btn_Novo = new QPushButton(QStringLiteral("Novo"));
    Btn_Novo->setObjectName(QStringLiteral("Btn_Novo"));
    btnGerar = new QPushButton(QStringLiteral("Gerar"));
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    lc->addWidget(Btn_Novo);
    lc->addWidget(btnGerar);
    ll->addWidget(cadastro);

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"));
    auto* lf = new QVBoxLayout(filtro);
    Btn_Filtro = new QPushButton(QStringLiteral("Filtrar"));
    Btn_Filtro->setObjectName(QStringLiteral("Btn_Filtro"));
    lf->addWidget(Btn_Filtro);
    ll->addWidget(filtro);

    auto* periodo = new QGroupBox(QStringLiteral("Período"));
    auto* lp = new QVBoxLayout(periodo);
    auto* rg = new QGroupBox(QStringLiteral(" Período: "));
    auto* lr = new QHBoxLayout(rg);
    rgPeriodo = new QButtonGroup(this);
    const char* itens[] = {"Todos", "Data"};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(itens[i]));
        r->setObjectName(QStringLiteral("rgPeriodo%1").arg(i));
        rgPeriodo->addButton(r, i);
        lr->addWidget(r);
    }
    rgPeriodo->button(0)->setChecked(true);
    lp->addWidget(rg);
    lp->addWidget(new QLabel(QStringLiteral("Inicial")));
    edtInicial = new zel::ui::DateEdit;
    edtInicial->setObjectName(QStringLiteral("edtInicial"));
    edtInicial->setDate(QDate::currentDate());
    lp->addWidget(edtInicial);
    lp->addWidget(new QLabel(QStringLiteral("Final")));
    edtFinal = new zel::ui::DateEdit;
    edtFinal->setObjectName(QStringLiteral("edtFinal"));
    edtFinal->setDate(QDate::currentDate());
    lp->addWidget(edtFinal);
    ll->addWidget(periodo);

    auto* numero = new QGroupBox(QStringLiteral("Número"));
    auto* ln = new QVBoxLayout(numero);
    edtNumero = new QLineEdit;
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtNumero));
    ln->addWidget(edtNumero);
    ll->addWidget(numero);
    ll->addStretch();
    raiz->addWidget(lado);

    auto* registros = new QGroupBox(QStringLiteral("Registros"));
    auto* lg = new QVBoxLayout(registros);
    Grid_Registros = new zel::ui::DBGrid;
    Grid_Registros->setObjectName(QStringLiteral("Grid_Registros"));
    Grid_Registros->setSelectionBehavior(QAbstractItemView::SelectRows);
    lg->addWidget(Grid_Registros);
    raiz->addWidget(registros, 1);

    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(btnGerar, &QPushButton::clicked, this, [this] { btnGerarClick(); });
    connect(Btn_Filtro, &QPushButton::clicked, this, [this] { Btn_FiltroClick(); });

    Carregar();
}

void TFrm_Cadastro_Remessa::show()
{
    Carregar();
    QWidget::setVisible(true);
}

void TFrm_Cadastro_Remessa::Carregar()
{
    setTitulo(QStringLiteral("Remessa"));
    edtNumero->clear();
    Btn_FiltroClick();
    Grid_Registros->bind(remessa_->Remessas, {{QStringLiteral("RMS_ID"), QStringLiteral("Código"), 70},
                                              {QStringLiteral("RMS_DATA"), QStringLiteral("Data"), 110},
                                              {QStringLiteral("RMS_NUMERO"), QStringLiteral("Número"), 80},
                                              {QStringLiteral("RMS_CNT_ID"), QStringLiteral("Cód. Conta"), 80},
                                              {QStringLiteral("nome"), QStringLiteral("Conta"), 260}});
}

void TFrm_Cadastro_Remessa::onClose()
{
    remessa_->Remessas->close();
}

void TFrm_Cadastro_Remessa::Btn_FiltroClick()
{
    remessa_->FiltrarRemessas(edtNumero->text().toInt(), rgPeriodo->checkedId() == 1, edtInicial->date(),
                              edtFinal->date());
}

void TFrm_Cadastro_Remessa::Btn_NovoClick()
{
    TfrmCadastrarRemessa dlg(boleto_, nullptr);
    if (zel::ui::ExibirModal()) {
        dlg.exec();
    } else {
        dlg.show();
        if (AoAbrirNovo())
            AoAbrirNovo()(dlg);
        dlg.hide();
    }
    // the dialog closes without OK even after generating: the list is read again anyway, so a
    // remittance just made shows at once
    Btn_FiltroClick();
}

void TFrm_Cadastro_Remessa::btnGerarClick()
{
    remessa_->GerarNovamente();
}
