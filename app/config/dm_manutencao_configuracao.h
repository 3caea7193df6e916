#pragma once
// The configuration data module: the datasets of PARAMETRO_NOTA_FISCAL, PARAMETRO_VENDA and
// PARAMETRO_CFOP_CORRESPONDENCIA for the parameter screens, and read-only queries of the first two.
#include "platform/db/dataset.h"

#include <QObject>
#include <QStringList>
#include <memory>

class TDMManutencaoConfiguracao : public QObject {
    Q_OBJECT
public:
    explicit TDMManutencaoConfiguracao(QObject* parent = nullptr);

    zel::db::DataSet* cdsParametroNotaFiscal;
    zel::db::DataSet* cdsParametroVenda;
    zel::db::DataSet* cdsCFOPCorrespondencia;

    // Opened queries on the main connection; the caller reads the first row.
    std::unique_ptr<zel::db::Query> GetParametroNotaFiscal();
    std::unique_ptr<zel::db::Query> GetParametroVenda();

    // What a password box shows for a stored mail password (never the password itself).
    static QString PlaceholderSenha();
    // The box's text for a stored password: the placeholder when one is stored, else empty.
    static QString TextoSenha(const zel::db::DataSet& ds, const QString& campo);
    // Keeps the stored password unless the user typed a new one, which is stored enciphered.
    static void GravarSenha(zel::db::DataSet& ds, const QString& campo, const QString& digitado);
    // The deciphered password, for the code that sends the mail.
    static QString LerSenha(const zel::db::DataSet& ds, const QString& campo);

    // Look-ups of the parameters screen: the name of a document type (invalid when unknown) and
    // the name, branch and number of a bank account (empty list when unknown).
    static QVariant NomeDocumento(int id);
    static QStringList DadosConta(int id);
};

TDMManutencaoConfiguracao& DMManutencaoConfiguracao();
void DestruirDMManutencaoConfiguracao();
