#pragma once
// The shared data module: the one database connection every screen uses, the login values, and
// the ready-made datasets of the company and user screens.
#include "app/config/configuracao.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>
#include <memory>

class TDM_Bd : public QObject {
    Q_OBJECT
public:
    explicit TDM_Bd(std::shared_ptr<TConfiguracao> config, QObject* parent = nullptr);
    ~TDM_Bd() override;

    // The settings of the running program: server, credentials and the rest of config.ini. The
    // settings dialog changes them; the connection takes them at its next opening.
    TConfiguracao& Configuracao() const { return *config_; }
    void UsarConfiguracao(std::shared_ptr<TConfiguracao> config);
    // What the connection to database `base` is opened with (empty host or port: the driver's).
    static zel::db::ConnectionParams ParametrosConexao(const TConfiguracao& config, const QString& base);
    // "Conexão com banco de dados falhou!", followed by the reason when the link was refused for
    // its privacy (the server named).
    static QString MensagemFalhaConexao(const std::exception& e);

    QString base_dados;

    // Makes sure the shared connection is in the wanted state; shows "Conexão com banco de dados
    // falhou!" when asked to and it fails.
    bool Conecta(bool valor, bool msg);
    bool GetStatus() const;
    void CloseBanco();
    bool CidadeExiste(int Codigo, const QString& IBGE);
    // The quantity grid of a colour/size grid: DataSet gets CODIGO (the row's grl_id), DESCRICAO
    // (its sigla) and one floating field per grid column named by its grc_id, one record per row;
    // the cells are filled from QryPreenchimento (Linha, Coluna, Quantidade) when given. Returns
    // the column siglas in field order, for the grid's titles.
    QStringList MontarGrade(int CodigoGrade, zel::db::DataSet& DataSet, zel::db::DataSet* QryPreenchimento);

    zel::db::Connection& SQLConnection;
    zel::db::DataSet* CDS_Empresa;
    zel::db::DataSet* CDS_Log;

    // Columns of log compared when a user row is written (so a row changed meanwhile is kept).
    static QStringList LogCompareFields();

private:
    std::shared_ptr<TConfiguracao> config_;
};

TDM_Bd& DM_Bd();
// Creates the data module when there is none, with the settings start-up read; without them (tools
// and tests that skip the start-up) config.ini of the program's folder is read here. A data module
// that already exists takes the settings given.
void CriarDM_Bd(std::shared_ptr<TConfiguracao> config = {});
void DestruirDM_Bd();
