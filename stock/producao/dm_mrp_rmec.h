#pragma once
// The production prints: the report datasets of a production order and the four layouts on the
// report engine (purchase needs, items in production, the production order and its quotation
// view), each receiving the company header parameters.
#include "platform/db/dataset.h"
#include "platform/report/documento.h"
#include "platform/report/registro.h"

#include <QObject>

class TDM_MRP_Mec;

// Project and report names the prints are looked up by.
namespace producao::relatorios {
inline constexpr const char* kProjetoOrdem = "relatorios/mrp_mec/ordem_producao/ordem_producao.rav";
inline constexpr const char* kProjetoListaOC = "relatorios/mrp_mec/listaoc/listaoc.rav";
inline constexpr const char* kProjetoListaProducao = "relatorios/mrp_mec/lista_producao/lista_producao.rav";
// Registers the four layouts (once).
void RegistrarRelatorios();
// empresa, dados_empresa ("CNPJ:" + cnpj + "   Fone " + telefone1) and end_empresa.
zel::report::Parametros ParametrosEmpresa();
} // namespace producao::relatorios

class TDM_MRP_RMec : public QObject {
    Q_OBJECT
public:
    explicit TDM_MRP_RMec(QObject* parent = nullptr);

    zel::db::DataSet* CDS_Relatorio_Orcamento;   // order :id with customer data, f_status and endereco
    zel::db::DataSet* CDS_Orcamento_Itens;       // items of order :id with nome_produto

    // "Relatorio" of the purchase-need list: CDS_ListaOC as loaded.
    zel::report::Documento RelatorioListaOC(TDM_MRP_Mec& dm);
    // "Relatorio" of the production list: CDS_ListaProducao as filtered.
    zel::report::Documento RelatorioListaProducao(TDM_MRP_Mec& dm);
    // "Relatório" of the order list for the current order: "Report3" (production order) then
    // "Report1" (quotation view), as one document; the order list is left on its last row.
    zel::report::Documento RelatorioOrdemProducao(TDM_MRP_Mec& dm);
};

TDM_MRP_RMec& DM_MRP_RMec();
void DestruirDM_MRP_RMec();
