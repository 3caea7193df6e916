#pragma once
// The editable datasets of the tax rules and their per-state details, shared by the fiscal
// screens that edit them. New rows are numbered from their named sequences.
#include "platform/db/dataset.h"

#include <QObject>

class TDMManutencaoCadastro : public QObject {
    Q_OBJECT
public:
    explicit TDMManutencaoCadastro(QObject* parent = nullptr);

    zel::db::DataSet* cdsTributacao;             // TRIBUTACAO
    zel::db::DataSet* cdsTributacaoCustICMS;     // TRIBUTACAO_CUST_ICMS
    zel::db::DataSet* cdsTributacaoICMSUF;       // TRIBUTACAO_ICMS_UF of :TIC_TRT_ID
    zel::db::DataSet* cdsTributacaoCustICMSUF;   // TRIBUTACAO_CUST_ICMS_UF of :TTT_TCI_ID
};

TDMManutencaoCadastro& DMManutencaoCadastro();
void DestruirDMManutencaoCadastro();
