#pragma once
// The registrations of the older tax model (NCM, per-state details, taxation groups, CST, CFOP,
// fiscal operations, additional texts): one dataset per registration on the shared connection,
// each post and delete applied at once and the list read again in its query's order.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

class TDM_CadastroNF : public QObject {
    Q_OBJECT
public:
    explicit TDM_CadastroNF(QObject* parent = nullptr);

    zel::db::DataSet* CDS_NCM;
    zel::db::DataSet* CDS_DetalhesTributacao;
    zel::db::DataSet* CDS_Tributacao;
    zel::db::DataSet* CDS_CST;
    zel::db::DataSet* CDS_Operacao;
    zel::db::DataSet* CDS_CFOP;
    zel::db::DataSet* CDS_OBS;
    // The CFOP picker of the operation editor.
    zel::db::DataSet* CDS_Filtro_CFOP;
    // Written by the NCM list's filter.
    zel::db::DataSet* CDS_PESQUISA;
    // The NCM form's look-ups: active taxation rules and custom ICMS rules, for exits and entries.
    zel::db::DataSet* CDS_TributacaoSaida;
    zel::db::DataSet* CDS_TributacaoEntrada;
    zel::db::DataSet* CDS_TribCustICMSSaida;
    zel::db::DataSet* CDS_TribCustICMSEntrada;

    bool Conecta(bool valor, bool msg);
    // Query closed, client dataset closed and opened: the rows as stored.
    static void Reabrir(zel::db::DataSet* ds);

    // The NCM list's filter: codes containing `codigo` (when porCodigo) and upper-cased
    // descriptions containing the upper-cased `descricao` (when porDescricao), ordered by the
    // description whenever it is used. With neither, the search runs as it stands.
    void FiltrarNCM(bool porCodigo, const QString& codigo, bool porDescricao, const QString& descricao);

    // The company's tax-regime code (empresa.p_modalidade), empty when there is none.
    static QString ModalidadeEmpresa();
    // Another rule for this state and NCM code exists in nf_ncm_uf.
    static bool RegraNcmExiste(const QString& uf, const QString& ncm);
};

TDM_CadastroNF& DM_CadastroNF();
