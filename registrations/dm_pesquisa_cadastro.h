#pragma once
// Read-only registration lists for look-up boxes (tax rules, the price tables valid today) and the
// price of a product sold by dimension.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

class TDMPesquisaCadastro : public QObject {
    Q_OBJECT
public:
    explicit TDMPesquisaCadastro(QObject* parent = nullptr);

    zel::db::DataSet *cdsTributacao, *cdsTributacaoCustICMS, *cdsTributacaoSaida, *cdsTributacaoEntrada,
        *cdsTributacaoCustICMSSaida, *cdsTributacaoCustICMSEntrada, *CDS_TabelaPreco;

    // tpi_valor of the first band of table CodigoTabelaProduto for the diameter text whose lengths
    // (both ends included) hold Comprimento; -1 when none.
    double GetProdutoValorDimensional(int CodigoTabelaProduto, const QString& Diametro, double Comprimento);
};

TDMPesquisaCadastro& DMPesquisaCadastro();
void DestruirDMPesquisaCadastro();
