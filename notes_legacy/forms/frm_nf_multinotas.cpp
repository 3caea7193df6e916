#include "notes_legacy/forms/frm_nf_multinotas.h"

#include "notes_legacy/dm_nf_20.h"
#include "notes_legacy/dm_nf_20_vorq.h"
#include "notes_legacy/forms/frm_nf_enviar.h"
#include "notes_legacy/forms/frm_nf_erro.h"
#include "nfe_services/notas_fiscais.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QPushButton>
#include <QVBoxLayout>

TFrm_NF_MultiNotas::TFrm_NF_MultiNotas(QWidget* parent)
    : QDialog(parent),
      FEnvio(std::make_unique<nf20::TNF_Envio>(DM_NF_20(), DM_NF_20_VORQ().VorqNFe_20, &DM_NF_20_VORQ().DANFE_20))
{
    setObjectName(QStringLiteral("Frm_NF_MultiNotas"));
    setWindowTitle(QStringLiteral("MultiNotas"));
    auto* l = new QVBoxLayout(this);
    auto botao = [l](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        l->addWidget(b);
        return b;
    };
    Btn_SalvarXMLs = botao(QStringLiteral("Salvar todos XML's"), "Btn_SalvarXMLs");
    Btn_ImprimirDanfes = botao(QStringLiteral("Imprimir todos DANFE's"), "Btn_ImprimirDanfes");
    Btn_SalvarPDFs = botao(QStringLiteral("Salvar todos PDF's"), "Btn_SalvarPDFs");
    Btn_Fechar = botao(QStringLiteral("Fechar"), "Btn_Fechar");
    connect(Btn_SalvarXMLs, &QPushButton::clicked, this, &TFrm_NF_MultiNotas::Btn_SalvarXMLsClick);
    connect(Btn_ImprimirDanfes, &QPushButton::clicked, this, &TFrm_NF_MultiNotas::Btn_ImprimirDanfesClick);
    connect(Btn_SalvarPDFs, &QPushButton::clicked, this, &TFrm_NF_MultiNotas::Btn_SalvarPDFsClick);
    connect(Btn_Fechar, &QPushButton::clicked, this, &QDialog::accept);
    FEnvio->MostrarErro = [this](const QString& t) { MostrarErroNF(this, t); };
}

TFrm_NF_MultiNotas::~TFrm_NF_MultiNotas() = default;

void TFrm_NF_MultiNotas::executar(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}

bool TFrm_NF_MultiNotas::Preparar(zel::db::DataSet& lista)
{
    FLista = &lista;
    FEnvio->ConfiguraComponenteNF();
    FEnvio->componente().NotasFiscais().Clear();
    const QString recusa = nf20::VerificaMultiNotas(lista);
    if (!recusa.isEmpty()) {
        zel::ui::Dialogs::instance().information(recusa);
        return false;
    }
    return true;
}

void TFrm_NF_MultiNotas::showMultiNotas(zel::db::DataSet& lista)
{
    if (Preparar(lista))
        zel::ui::Exibir(this);
}

void TFrm_NF_MultiNotas::Btn_SalvarXMLsClick()
{
    executar([this] {
        const QString pasta = TFrm_NF_Enviar::EscolherPasta()(this, QStringLiteral("Escolha a pasta para salvar o pdf"));
        if (!pasta.isEmpty() && FLista)
            FEnvio->SalvarTodosXML(*FLista, pasta);
    });
}

void TFrm_NF_MultiNotas::Btn_ImprimirDanfesClick()
{
    executar([this] {
        if (FLista)
            FEnvio->ImprimirTodos(*FLista);
    });
}

void TFrm_NF_MultiNotas::Btn_SalvarPDFsClick()
{
    executar([this] {
        const QString pasta = TFrm_NF_Enviar::EscolherPasta()(this, QStringLiteral("Escolha a pasta para salvar o pdf"));
        if (!pasta.isEmpty() && FLista)
            FEnvio->SalvarTodosPDF(*FLista, pasta);
    });
}

void AbrirMultiNotas(QWidget* janela)
{
    auto d = std::make_unique<TFrm_NF_MultiNotas>(janela);
    if (d->Preparar(*DM_NF_20().CDS_Gerencia_Movimentacao))
        zel::ui::ExibirELiberar(std::move(d));
}
