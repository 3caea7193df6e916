#include "fiscal/forms/frm_inutilizacao.h"

#include "app/db/dm_bd.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/textos_evento.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::fiscal::telas::Seguro;
using zel::ui::Dialogs;

QWidget* AbrirInutilizacao(QWidget* painel)
{
    return new TFrm_CadastroNF_Inutilizacao(painel);
}

// ------------------------------------------------------------------------------ request form

TfrmManutencaoInutilizacao::TfrmManutencaoInutilizacao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManutencaoInutilizacao"));
    setWindowTitle(QStringLiteral("Inutilização"));
    auto* raiz = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Manutenção"));
    raiz->addWidget(abas);
    auto* vp = new QVBoxLayout(pagina);
    auto* grupo = new QGroupBox(QStringLiteral(" Identificação: "), pagina);
    vp->addWidget(grupo);
    auto* g = new QGridLayout(grupo);

    cbAno = new QComboBox(grupo);
    cbAno->setObjectName(QStringLiteral("cbAno"));
    cbAno->setEditable(false);
    edtModelo = new QLineEdit(grupo);
    edtModelo->setObjectName(QStringLiteral("edtModelo"));
    edtSerie = new QLineEdit(grupo);
    edtSerie->setObjectName(QStringLiteral("edtSerie"));
    zel::fiscal::telas::CaixaSerieNF(edtSerie);
    edtInicial = new zel::ui::NumberEdit(0, grupo);
    edtInicial->setObjectName(QStringLiteral("edtInicial"));
    edtFinal = new zel::ui::NumberEdit(0, grupo);
    edtFinal->setObjectName(QStringLiteral("edtFinal"));
    edtJustificativa = new QPlainTextEdit(grupo);
    edtJustificativa->setObjectName(QStringLiteral("edtJustificativa"));
    edtJustificativa->setTabChangesFocus(true);

    auto rotulo = [grupo](const QString& t) { return new QLabel(t, grupo); };
    g->addWidget(rotulo(QStringLiteral("Ano")), 0, 0);
    g->addWidget(rotulo(QStringLiteral("Modelo")), 0, 1);
    g->addWidget(rotulo(QStringLiteral("Série")), 0, 2);
    g->addWidget(rotulo(QStringLiteral("Inicial")), 0, 3);
    g->addWidget(rotulo(QStringLiteral("Final")), 0, 4);
    g->addWidget(cbAno, 1, 0);
    g->addWidget(edtModelo, 1, 1);
    g->addWidget(edtSerie, 1, 2);
    g->addWidget(edtInicial, 1, 3);
    g->addWidget(edtFinal, 1, 4);
    g->addWidget(rotulo(QStringLiteral("Justificativa")), 2, 0, 1, 5);
    g->addWidget(edtJustificativa, 3, 0, 1, 5);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);
    resize(520, 300);

    edtInicial->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, Seguro([this] { Confirmar(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmManutencaoInutilizacao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!preparado_)
        FormShow(QDate::currentDate().year());
}

bool TfrmManutencaoInutilizacao::eventFilter(QObject* o, QEvent* e)
{
    if (o == edtInicial && e->type() == QEvent::FocusOut)
        edtInicialExit();
    return QDialog::eventFilter(o, e);
}

void TfrmManutencaoInutilizacao::FormShow(int anoAtual)
{
    preparado_ = true;
    cbAno->clear();
    for (int a = 1990; a <= anoAtual + 10; ++a)
        cbAno->addItem(QString::number(a));
    cbAno->setCurrentIndex(cbAno->findText(QString::number(anoAtual)));
    edtModelo->setText(QStringLiteral("55"));
    edtSerie->setText(QStringLiteral("001"));
    if (edtInicial->isEnabled() && edtInicial->isVisible())
        edtInicial->setFocus();
}

void TfrmManutencaoInutilizacao::edtInicialExit()
{
    if (NumeroFinal() <= 0)
        edtFinal->setValue(NumeroInicial());
}

int TfrmManutencaoInutilizacao::Ano() const { return cbAno->currentText().toInt(); }
QString TfrmManutencaoInutilizacao::Modelo() const { return edtModelo->text().trimmed(); }
QString TfrmManutencaoInutilizacao::Serie() const { return edtSerie->text().trimmed(); }
int TfrmManutencaoInutilizacao::NumeroInicial() const { return qRound(edtInicial->value()); }
int TfrmManutencaoInutilizacao::NumeroFinal() const { return qRound(edtFinal->value()); }
QString TfrmManutencaoInutilizacao::Justificativa() const { return edtJustificativa->toPlainText(); }

bool TfrmManutencaoInutilizacao::Confirmar()
{
    auto recusa = [](const char* texto) {
        Dialogs::instance().warning(QString::fromUtf8(texto));
        return false;
    };
    if (cbAno->currentText().trimmed().isEmpty())
        return recusa("O Ano é de preenchimento obrigatório.\rFavor verificar.");
    if (Modelo().isEmpty())
        return recusa("O Modelo é de preenchimento obrigatório.\rFavor verificar.");
    if (Serie().isEmpty())
        return recusa("A Série é de preenchimento obrigatório.\rFavor verificar.");
    if (NumeroInicial() <= 0)
        return recusa("O número inicial é de preenchimento obrigatório.\rFavor verificar.");
    if (NumeroFinal() <= 0)
        return recusa("O número final é de preenchimento obrigatório.\rFavor verificar.");
    if (NumeroFinal() < NumeroInicial())
        return recusa("O número final não poderá ser menor que o número inicial.\rFavor verificar.");
    if (NumeroFinal() - NumeroInicial() > 5
        && Dialogs::instance().confirm(
               QStringLiteral("O intervalo está maior que 5 notas. Deseja realmente inutilizar o intervalor?"),
               QStringLiteral("Inutilizar Numeração"))
               != zel::ui::BtnYes)
        return false;
    if (Justificativa().isEmpty())
        return recusa("A justificativa é de preenchimento obrigatório.\rFavor verificar.");
    // Counted as the request will carry it, and told as a cancellation's is.
    if (const QString r = vorq::RecusaJustificativa(Justificativa()); !r.isEmpty()) {
        Dialogs::instance().warning(r);
        return false;
    }
    accept();
    return true;
}

// ------------------------------------------------------------------------------ list frame

std::function<void(QWidget*)>& TFrm_CadastroNF_Inutilizacao::AbrirConsoleInutilizacao()
{
    static std::function<void(QWidget*)> f = [](QWidget*) {
        Dialogs::instance().plain(TPri_Modulo::MsgIndisponivel(), QStringLiteral("Mensagem do Sistema"));
    };
    return f;
}

TFrm_CadastroNF_Inutilizacao::TFrm_CadastroNF_Inutilizacao(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_CadastroNF_Inutilizacao"));
    auto* raiz = new QHBoxLayout(this);
    auto* cad = new QGroupBox(QStringLiteral("Cadastro"), this);
    auto* vc = new QVBoxLayout(cad);
    Btn_Atualizar = new QPushButton(QStringLiteral("Atualizar"), cad);
    Btn_Atualizar->setObjectName(QStringLiteral("Btn_Atualizar"));
    btnInutilizar = new QPushButton(QStringLiteral("Inutilizar"), cad);
    btnInutilizar->setObjectName(QStringLiteral("btnInutilizar"));
    vc->addWidget(Btn_Atualizar);
    vc->addWidget(btnInutilizar);
    vc->addStretch();
    cad->setFixedWidth(160);
    raiz->addWidget(cad);

    auto* registros = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vr = new QVBoxLayout(registros);
    grdInutilizacao = new zel::ui::DBGrid(registros);
    grdInutilizacao->setObjectName(QStringLiteral("grdInutilizacao"));
    vr->addWidget(grdInutilizacao);
    raiz->addWidget(registros, 1);

    grdInutilizacao->bind(DMPesquisaFiscal().cdsNotaFiscalInutilizacao,
                          {{QStringLiteral("NTI_ID"), QStringLiteral("Identificador"), 100},
                           {QStringLiteral("NTI_JUSTIFICATIVA"), QStringLiteral("Justificativa"), 260},
                           {QStringLiteral("NTI_ANO"), QStringLiteral("Ano"), 50},
                           {QStringLiteral("NTI_MODELO"), QStringLiteral("Modelo"), 55},
                           {QStringLiteral("NTI_SERIE"), QStringLiteral("Série"), 50},
                           {QStringLiteral("NTI_INICIAL"), QStringLiteral("Número Inicial"), 115},
                           {QStringLiteral("NTI_FINAL"), QStringLiteral("Número Final"), 110},
                           {QStringLiteral("NTI_PROTOCOLO"), QStringLiteral("Protocolo"), 120},
                           {QStringLiteral("NTI_DATA_RECEBIMENTO"), QStringLiteral("Data Recebimento"), 130},
                           {QStringLiteral("NFI_MOTIVO"), QStringLiteral("Motivo"), 220},
                           {QStringLiteral("NFI_STATUS"), QStringLiteral("Status"), 55}});

    connect(Btn_Atualizar, &QPushButton::clicked, this, Seguro([this] { Atualizar(); }));
    connect(btnInutilizar, &QPushButton::clicked, this, Seguro([this] { Inutilizar(); }));
    Seguro([this] { Preparar(); })();
}

void TFrm_CadastroNF_Inutilizacao::Preparar()
{
    DM_Bd().Conecta(true, true);
    Atualizar();
    titulo_ = QStringLiteral("Inutilização");
}

void TFrm_CadastroNF_Inutilizacao::Atualizar()
{
    DMPesquisaFiscal().CarregarNotaFiscalInutilizacao();
}

void TFrm_CadastroNF_Inutilizacao::Inutilizar()
{
    AbrirConsoleInutilizacao()(this);
}

void TFrm_CadastroNF_Inutilizacao::onClose()
{
    DMPesquisaFiscal().cdsNotaFiscalInutilizacao->close();
}
