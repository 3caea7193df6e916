#pragma once
// The shared data module: the one database connection every screen uses, the login values, and
// the ready-made datasets of the company and user screens.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>

// Server address and port of the settings file, set by the login window and the settings dialog;
// both start empty (the driver's defaults apply).
struct ConfigBanco {
    static QString& Host();
    static QString& Porta();
    // Database user and password: settings in config.ini ([PARAMETRO] usuario/senha).
    static QString Usuario();
    static QString Senha();
    static QString ConfigPath();
};

class TDM_Bd : public QObject {
    Q_OBJECT
public:
    explicit TDM_Bd(QObject* parent = nullptr);
    ~TDM_Bd() override;

    QString base_dados;

    // Makes sure the shared connection is in the wanted state; shows "Conexão com banco de dados
    // falhou!" when asked to and it fails.
    bool Conecta(bool valor, bool msg);
    bool GetStatus() const;
    void CloseBanco();
    bool CidadeExiste(int Codigo, const QString& IBGE);

    zel::db::Connection& SQLConnection;
    zel::db::DataSet* CDS_Empresa;
    zel::db::DataSet* CDS_Log;

    // Columns of log compared when a user row is written (so a row changed meanwhile is kept).
    static QStringList LogCompareFields();
};

TDM_Bd& DM_Bd();
void CriarDM_Bd();
void DestruirDM_Bd();
