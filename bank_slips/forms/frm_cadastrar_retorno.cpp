#include "bank_slips/forms/frm_cadastrar_retorno.h"

#include "bank_slips/forms/grade_marcacao.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/retorno_bancario.h"
#include "platform/db/connection.h"
#include "platform/sys/system.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using vorq::TRetornoBancario;

std::function<QString(QWidget*, const QString&, const QString&)>& TfrmCadastrarRetorno::EscolherArquivo()
{
    static std::function<QString(QWidget*, const QString&, const QString&)> f =
        [](QWidget* dono, const QString& titulo, const QString& pasta) {
            return zel::ui::AbrirArquivo(dono, titulo, QString(), pasta);
        };
    return f;
}

TfrmCadastrarRetorno::TfrmCadastrarRetorno(vorq::TVorqBoleto& Boleto, QWidget* parent)
    : QDialog(parent), retorno_(new TRetornoBancario(Boleto, zel::db::Connection::shared(), this))
{
    setObjectName(QStringLiteral("frmCadastrarRetorno"));
    setWindowTitle(QStringLiteral("Retorno Bancário"));
    resize(1340, 720);
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QGroupBox;
    auto* lt = new QHBoxLayout(topo);
    lt->addWidget(new QLabel(QStringLiteral("Conta")));
    cbConta = new QComboBox;
    cbConta->setObjectName(QStringLiteral("cbConta"));
    cbConta->setMinimumWidth(220);
    lt->addWidget(cbConta);
    lt->addSpacing(12);
    lt->addWidget(new QLabel(QStringLiteral("Arquivo")));
    edtArquivo = new QLineEdit;
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    lt->addWidget(edtArquivo, 1);
    btnArquivo = new QPushButton(QStringLiteral("Arquivo"));
    btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    btnCarregar = new QPushButton(QStringLiteral("Carregar"));
    btnCarregar->setObjectName(QStringLiteral("btnCarregar"));
    lt->addWidget(btnArquivo);
    lt->addWidget(btnCarregar);
    raiz->addWidget(topo);

    auto* lista = new QGroupBox(QStringLiteral(" Contas a Receber: "));
    auto* ll = new QVBoxLayout(lista);
    grdTitulo = new zel::ui::DBGrid;
    grdTitulo->setObjectName(QStringLiteral("grdTitulo"));
    // "Data Rec." and "Valor Rec." in bold
    boleto_telas::TitulosEmNegrito(grdTitulo, {9, 10});
    ll->addWidget(grdTitulo);
    raiz->addWidget(lista, 3);

    auto* ignorados = new QGroupBox(QStringLiteral(" Títulos não baixados: "));
    auto* li = new QVBoxLayout(ignorados);
    grdIgnorados = new zel::ui::DBGrid;
    grdIgnorados->setObjectName(QStringLiteral("grdIgnorados"));
    li->addWidget(grdIgnorados);
    raiz->addWidget(ignorados, 2);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnBaixar = new QPushButton(QStringLiteral("Baixar"));
    btnBaixar->setObjectName(QStringLiteral("btnBaixar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"));
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    botoes->addWidget(btnBaixar);
    botoes->addWidget(btnFechar);
    raiz->addLayout(botoes);

    connect(btnArquivo, &QPushButton::clicked, this, [this] { btnArquivoClick(); });
    connect(btnCarregar, &QPushButton::clicked, this, [this] { btnCarregarClick(); });
    connect(btnBaixar, &QPushButton::clicked, this, [this] { btnBaixarClick(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { btnFecharClick(); });
}

void TfrmCadastrarRetorno::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrado_)
        FormShow();
}

void TfrmCadastrarRetorno::FormShow()
{
    mostrado_ = true;
    boleto_telas::PreencherContas(cbConta);
    // Pendência beside the amounts received, so why a paid title is not settled is in sight.
    grdTitulo->bind(retorno_->ContasReceber, {{QStringLiteral("id"), QStringLiteral("Código"), 50},
                                              {QStringLiteral("nome"), QStringLiteral("Cliente"), 130},
                                              {QStringLiteral("historico"), QStringLiteral("Histórico"), 90},
                                              {QStringLiteral("emissao"), QStringLiteral("Emissão"), 78},
                                              {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 78},
                                              {QStringLiteral("numero"), QStringLiteral("Parcela"), 46},
                                              {QStringLiteral("valor"), QStringLiteral("Valor"), 76},
                                              {QStringLiteral("crp_nosso_numero"), QStringLiteral("Nosso Número"), 130},
                                              {QStringLiteral("nome_1"), QStringLiteral("Conta"), 110},
                                              {QStringLiteral("data_pagamento"), QStringLiteral("Data Rec."), 78},
                                              {QStringLiteral("valor_pagamento"), QStringLiteral("Valor Rec."), 78},
                                              {QStringLiteral("pendencia"), QStringLiteral("Pendência"), 230},
                                              {QStringLiteral("ocorrencia"), QStringLiteral("Ocorrência"), 170}});
    grdIgnorados->bind(retorno_->Ignorados, {{QStringLiteral("nosso_numero"), QStringLiteral("Nosso Número"), 130},
                                             {QStringLiteral("titulo"), QStringLiteral("Parcela"), 300},
                                             {QStringLiteral("ocorrencia"), QStringLiteral("Ocorrência"), 170},
                                             {QStringLiteral("valor_pagamento"), QStringLiteral("Valor Rec."), 78},
                                             {QStringLiteral("motivo"), QStringLiteral("Motivo"), 600}});
}

void TfrmCadastrarRetorno::btnArquivoClick()
{
    const QString arq = EscolherArquivo()(this, QStringLiteral("Favor selecionar o arquivo de retorno"),
                                          zel::sys::fileDialogDir());
    if (!arq.isEmpty())
        edtArquivo->setText(arq);
}

void TfrmCadastrarRetorno::btnCarregarClick()
{
    retorno_->Carregar(edtArquivo->text().trimmed(), boleto_telas::ContaEscolhida(cbConta));
}

void TfrmCadastrarRetorno::btnBaixarClick()
{
    if (retorno_->Baixar() > 0)
        accept();
}

void TfrmCadastrarRetorno::btnFecharClick()
{
    reject();
}
