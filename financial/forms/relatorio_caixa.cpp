#include "financial/forms/relatorio_caixa.h"

#include "financial/relatorio_caixa.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmTipoRelatorio::TfrmTipoRelatorio(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmTipoRelatorio"));
    setWindowTitle(QStringLiteral("Relatório - Caixa"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral(" Filtro: "));
    auto* gl = new QVBoxLayout(g);
    Rb_Data = new QRadioButton(QStringLiteral("Data"));
    Rb_Vencimento = new QRadioButton(QStringLiteral("Vencimento"));
    Rb_Data->setChecked(true);
    gl->addWidget(Rb_Data);
    gl->addWidget(Rb_Vencimento);
    l->addWidget(g);
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
    l->addWidget(b);
}

int TfrmTipoRelatorio::escolha() const { return Rb_Vencimento->isChecked() ? 1 : 0; }

namespace relatorio_caixa {

std::function<int()>& Escolha()
{
    static std::function<int()> f;
    return f;
}

std::function<void(const zel::report::Documento&)>& Saida()
{
    static std::function<void(const zel::report::Documento&)> f;
    return f;
}

void Imprimir(QWidget* dono, const zel::financeiro::ConsultaCaixa& c)
{
    using namespace zel::financeiro;
    int escolha = -1;
    if (Escolha()) {
        escolha = Escolha()();
    } else {
        TfrmTipoRelatorio d(dono);
        if (d.exec() == QDialog::Accepted)
            escolha = d.escolha();
    }
    if (escolha < 0)
        return;
    const bool porVencimento = escolha == 1;
    RegistrarRelatoriosCaixa();
    auto rel = zel::report::criaRelatorio(porVencimento ? kProjetoCaixaVencimento : kProjetoCaixa, QStringLiteral("Report1"),
                                          ParametrosRelatorioCaixa(RelatorioCaixa(c, porVencimento), porVencimento));
    const zel::report::Documento doc = zel::report::renderiza(*rel);
    if (Saida())
        Saida()(doc);
    else
        zel::report::visualiza(doc, dono);
}

} // namespace relatorio_caixa
