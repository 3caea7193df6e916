#include "notes_legacy/forms/frm_nf_enviar.h"

#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/dm_nf_20_vorq.h"
#include "notes_legacy/forms/frm_nf_cancelar.h"
#include "notes_legacy/forms/frm_nf_erro.h"
#include "notes_legacy/nf20_nf1.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/dialogo_arquivo.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QVBoxLayout>

std::function<QString(QWidget*, const QString&)>& TFrm_NF_Enviar::EscolherPasta()
{
    static std::function<QString(QWidget*, const QString&)> f = [](QWidget* pai, const QString& titulo) {
        return zel::ui::EscolherPastaArquivos(pai, titulo);
    };
    return f;
}

std::function<QString(QWidget*)>& TFrm_NF_Enviar::EscolherArquivoXML()
{
    static std::function<QString(QWidget*)> f = [](QWidget* pai) {
        const auto d = zel::ui::NovoDialogoArquivo(pai, QString(), QString(), QStringLiteral("XML (*.xml)"));
        d->setObjectName(QStringLiteral("SaveDialog1"));
        d->setAcceptMode(QFileDialog::AcceptSave);
        d->setDefaultSuffix(QStringLiteral("xml"));
        return d->exec() == QDialog::Accepted && !d->selectedFiles().isEmpty() ? d->selectedFiles().first() : QString();
    };
    return f;
}

std::function<bool(QWidget*, const QString&, const QString&, QString&)>& TFrm_NF_Enviar::PerguntarTexto()
{
    static std::function<bool(QWidget*, const QString&, const QString&, QString&)> f =
        [](QWidget* pai, const QString& titulo, const QString& texto, QString& valor) {
            bool ok = false;
            const QString t = QInputDialog::getText(pai, titulo, texto, QLineEdit::Normal, valor, &ok);
            if (ok)
                valor = t;
            return ok;
        };
    return f;
}

std::function<FCancelamento(QWidget*)>& TFrm_NF_Enviar::PedirJustificativa()
{
    static std::function<FCancelamento(QWidget*)> f = [](QWidget* pai) {
        TFrm_NF_Cancelar d(pai);
        return d.CancelamentoShow();
    };
    return f;
}

std::function<void(QWidget*, const zel::report::Documento&)>& TFrm_NF_Enviar::SaidaNF1()
{
    static std::function<void(QWidget*, const zel::report::Documento&)> f =
        [](QWidget* pai, const zel::report::Documento& d) { zel::report::visualiza(d, pai); };
    return f;
}

TFrm_NF_Enviar::TFrm_NF_Enviar(QWidget* parent)
    : QDialog(parent),
      FEnvio(std::make_unique<nf20::TNF_Envio>(DM_NF_20(), DM_NF_20_VORQ().VorqNFe_20, &DM_NF_20_VORQ().DANFE_20))
{
    setObjectName(QStringLiteral("Frm_NF_Enviar"));
    setWindowTitle(QStringLiteral("Opções de Enviar"));
    auto* raiz = new QVBoxLayout(this);
    auto botao = [](QLayout* l, const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        l->addWidget(b);
        return b;
    };

    Pnl_NFe = new QGroupBox(QStringLiteral("NF-e"));
    Pnl_NFe->setObjectName(QStringLiteral("Pnl_NFe"));
    auto* nfe = new QVBoxLayout(Pnl_NFe);
    Btn_EnviarNFe = botao(nfe, QStringLiteral("Enviar NF-e"), "Btn_EnviarNFe");
    Btn_Cancelar = botao(nfe, QStringLiteral("Cancelar"), "Btn_Cancelar");
    Btn_ImprimirDanfe = botao(nfe, QStringLiteral("Imprimir Danfe"), "Btn_ImprimirDanfe");
    Btn_SalvarDanfePDF = botao(nfe, QStringLiteral("Salvar Danfe PDF"), "Btn_SalvarDanfePDF");
    Btn_EnviarEmail = botao(nfe, QStringLiteral("Enviar e-mail"), "Btn_EnviarEmail");
    Btn_SalvarXML = botao(nfe, QStringLiteral("Salvar XML"), "Btn_SalvarXML");
    raiz->addWidget(Pnl_NFe);

    Pnl_NF1 = new QGroupBox(QStringLiteral("NF Modelo 1"));
    Pnl_NF1->setObjectName(QStringLiteral("Pnl_NF1"));
    auto* nf1 = new QVBoxLayout(Pnl_NF1);
    Btn_EnviarNF1 = botao(nf1, QStringLiteral("Enviar NF M.1"), "Btn_EnviarNF1");
    raiz->addWidget(Pnl_NF1);

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    Btn_Fechar = botao(baixo, QStringLiteral("Fechar"), "Btn_Fechar");
    raiz->addLayout(baixo);

    connect(Btn_EnviarNFe, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_EnviarNFeClick);
    connect(Btn_EnviarNF1, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_EnviarNF1Click);
    connect(Btn_Cancelar, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_CancelarClick);
    connect(Btn_ImprimirDanfe, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_ImprimirDanfeClick);
    connect(Btn_SalvarDanfePDF, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_SalvarDanfePDFClick);
    connect(Btn_EnviarEmail, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_EnviarEmailClick);
    connect(Btn_SalvarXML, &QPushButton::clicked, this, &TFrm_NF_Enviar::Btn_SalvarXMLClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::accept);

    FEnvio->MostrarErro = [this](const QString& t) { MostrarErroNF(this, t); };
    FEnvio->ImprimirNF1 = [this](int id) {
        nf20::ImprimirNF1(id, [this](const zel::report::Documento& d) { SaidaNF1()(this, d); });
    };
}

TFrm_NF_Enviar::~TFrm_NF_Enviar() = default;

void TFrm_NF_Enviar::executar(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}

void TFrm_NF_Enviar::PrepararEnvio(int id)
{
    FEnvio->CarregaNota(id);
    const QString modelo = FEnvio->ModeloPainel();
    Pnl_NFe->setVisible(modelo == QLatin1String("55"));
    Pnl_NF1->setVisible(modelo == QLatin1String("1"));
}

void TFrm_NF_Enviar::ShowEnvia(int id)
{
    PrepararEnvio(id);
    zel::ui::Exibir(this);
}

void TFrm_NF_Enviar::Btn_EnviarNFeClick()
{
    executar([this] { FEnvio->EnviarNFe(); });
}

void TFrm_NF_Enviar::Btn_EnviarNF1Click()
{
    executar([this] { FEnvio->EnviarNF1(); });
}

void TFrm_NF_Enviar::Btn_CancelarClick()
{
    executar([this] { FEnvio->CancelaNF([this] { return PedirJustificativa()(this); }); });
}

void TFrm_NF_Enviar::Btn_ImprimirDanfeClick()
{
    executar([this] {
        FEnvio->ConfiguraComponenteNF();
        FEnvio->ImprimirDanfe();
    });
}

void TFrm_NF_Enviar::Btn_SalvarDanfePDFClick()
{
    executar([this] {
        if (FEnvio->SemDanfe())
            return;
        FEnvio->ConfiguraComponenteNF();
        const QString pasta = EscolherPasta()(this, QStringLiteral("Escolha a pasta para salvar o pdf"));
        if (!pasta.isEmpty())
            FEnvio->SalvarDanfePDF(pasta);
    });
}

void TFrm_NF_Enviar::Btn_EnviarEmailClick()
{
    executar([this] {
        if (FEnvio->SemDanfe())
            return;
        QString email = FEnvio->dm().CDS_EnviaNota_Clientes->isEmpty()
                            ? QString()
                            : FEnvio->dm().CDS_EnviaNota_Clientes->value(QStringLiteral("email1")).toString();
        if (!PerguntarTexto()(this, QStringLiteral("E-mail"), QStringLiteral("E-mail"), email))
            return;
        if (email.trimmed().isEmpty()) {
            zel::ui::Dialogs::instance().information(QStringLiteral("Cliente não possui email!"));
            return;
        }
        zel::ui::Dialogs::instance().information(FEnvio->EnviarEmail(email));
    });
}

void TFrm_NF_Enviar::Btn_SalvarXMLClick()
{
    executar([this] {
        if (FEnvio->SemDanfe())
            return;
        const QString arquivo = EscolherArquivoXML()(this);
        if (!arquivo.isEmpty())
            FEnvio->SalvarXMLNota(arquivo);
    });
}

void AbrirEnvioNF(QWidget* janela, int id)
{
    auto f = std::make_unique<TFrm_NF_Enviar>(janela);
    f->PrepararEnvio(id);
    zel::ui::ExibirELiberar(std::move(f));
}
