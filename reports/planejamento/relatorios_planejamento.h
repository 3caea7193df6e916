#pragma once
// The planning prints on the company-framed report: the budget ("Programação - Orçamento",
// landscape), the income statement ("DRE - Demonstração do Resultado do Exercício", portrait) and
// the consolidated statement ("Programação - Consolidado", landscape), each over the in-memory
// table its screen filled (CONTA, NIVEL and the figures as display texts), the account indented by
// its level and top-level rows in bold.
#include "platform/db/dataset.h"
#include "reports/base/relatorio_base.h"

#include <QStringList>
#include <vector>

namespace relatorios {

// One planning report: a column header band (RLBand2) and one detail line per record (RLBand3).
class TfrmRelatorioPlanejamento : public TfrmRelatorioBase {
public:
    struct Coluna {
        const char* titulo;
        const char* campo;
        bool enfatizada;   // bold on level-0 rows
    };
    // recuoPorNivel: pixels the account caption moves right per level.
    TfrmRelatorioPlanejamento(zel::db::DataSet& dados, zel::report::Orientacao orientacao, const QString& titulo,
                              const std::vector<Coluna>& colunas, double recuoPorNivel, bool regraSobTitulo);

    zel::report::Banda* RLBand2 = nullptr;
    zel::report::Banda* RLBand3 = nullptr;
    zel::report::Elemento* lbConta = nullptr;

    // Before each detail line: the caption's indentation and the emphasis of level-0 rows.
    void RLBand3BeforePrint();

private:
    zel::db::DataSet& dados_;
    double recuo_;
    QStringList enfatizados_;
};

class TfrmRelatorioOrcamento : public TfrmRelatorioPlanejamento {
public:
    explicit TfrmRelatorioOrcamento(zel::db::DataSet& cdsOrcamento);
};

class TfrmRelatorioDRE : public TfrmRelatorioPlanejamento {
public:
    explicit TfrmRelatorioDRE(zel::db::DataSet& cdsDRE);
};

class TfrmRelatorioConsolidado : public TfrmRelatorioPlanejamento {
public:
    explicit TfrmRelatorioConsolidado(zel::db::DataSet& cdsConsolidado);
};

} // namespace relatorios
