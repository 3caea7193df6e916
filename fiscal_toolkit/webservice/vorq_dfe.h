#pragma once
// Base of the electronic-document components: owns the configuration tree and the SSL
// facade, keeps the web-service address table (the ini file beside the program when it
// exists, else the table carried in the program) and the list of schema files, and offers
// saving, mailing, schema lookup, address resolution, logging and the toolkit's exception.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/webservice/configuracoes.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace vorq {

// The e-mail component the document component mails through (implemented on the platform).
class TVorqMail {
public:
    virtual ~TVorqMail() = default;
    virtual void Clear() = 0;
    virtual void AddAddress(const QString& Endereco, const QString& Nome) = 0;
    virtual void AddCC(const QString& Endereco, const QString& Nome) = 0;
    virtual void AddReplyTo(const QString& Endereco, const QString& Nome) = 0;
    virtual void SetSubject(const QString& Assunto) = 0;
    virtual void SetBody(const QStringList& Corpo) = 0;
    virtual void SetAltBody(const QStringList& Corpo) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(QIODevice& Dados, const QString& Nome) = 0;
    virtual void AddAttachmentFile(const QString& Caminho) = 0;
    virtual void Send() = 0;
    // What the last Send delivered, for the user: to whom and with what attached.
    virtual QString Enviado() const { return {}; }
};

using TVorqDFeOnTransmitError =
    std::function<void(int HttpError, int InternalError, const QString& URL, const QByteArray& DadosEnviados,
                       const QString& SoapAction, bool& Retentar, bool& Tratado)>;
using TVorqGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;

// Ini text kept in memory: ";" comments, section and key names without regard to case,
// keys in their file order.
class TMemIniFile {
public:
    void SetStrings(const QStringList& Linhas);
    bool SectionExists(const QString& Secao) const;
    QString ReadString(const QString& Secao, const QString& Chave, const QString& Padrao = QString()) const;
    QStringList ReadSection(const QString& Secao) const; // key names in order

private:
    struct Secao {
        QString nome;
        QList<QPair<QString, QString>> valores;
    };
    const Secao* Achar(const QString& nome) const;
    QList<Secao> FSecoes;
};

class TVorqDFe {
public:
    TVorqDFe();
    virtual ~TVorqDFe();
    TVorqDFe(const TVorqDFe&) = delete;
    TVorqDFe& operator=(const TVorqDFe&) = delete;

    virtual QString GetAbout() const { return QStringLiteral("VorqDFe Ver: 0.1.0a"); }
    QString About() const { return GetAbout(); }
    virtual void CarregarTabelaServicos(bool SomenteSeNecessario = true);
    virtual QString GetNomeModeloDFe() const { return QString(); }
    virtual QString GetNameSpaceURI() const { return QString(); }
    virtual void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                             const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                             QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                             const QStringList* sReplyTo = nullptr);
    virtual QString NomeServicoToNomeSchema(const QString& NomeServico) const { return QString(); }
    virtual double LerVersaoDeParams(const QString& ModeloDFe, const QString& UF, TdcTipoAmbiente TipoAmbiente,
                                     const QString& NomeServico, double VersaoBase);
    virtual QString LerURLDeParams(const QString& ModeloDFe, const QString& UF, TdcTipoAmbiente TipoAmbiente,
                                   const QString& NomeServico, double VersaoBase);

    // The configuration tree (built on first use through CriarConfiguracoes).
    TConfiguracoes& Configuracoes();
    TDFeSSL& SSL() { return *FSSL; }

    bool Gravar(const QString& NomeArquivo, const QString& ConteudoXML, const QString& aPath = QString(),
                bool ConteudoEhUTF8 = true);
    // An encoded document: written as UTF-8 under a UTF-8 declaration, its bytes kept when it is UTF-8.
    bool Gravar(const QString& NomeArquivo, const QByteArray& ConteudoXML, const QString& aPath = QString());
    bool Gravar(const QString& NomeArquivo, const char* ConteudoXML, const QString& aPath = QString(),
                bool ConteudoEhUTF8 = true)
    {
        return Gravar(NomeArquivo, QString::fromUtf8(ConteudoXML), aPath, ConteudoEhUTF8);
    }
    // The schema file of that name for the version (the highest one not above it when that one is
    // missing; Versao becomes the version found, 0 when none). The folder is read at each call, so
    // files put there while the program runs count at once.
    void AchaArquivoSchema(const QString& NomeSchema, double& Versao, QString& ArqSchema);
    // What to tell when AchaArquivoSchema found nothing: the file and version it looked for and
    // the folder it looked in.
    QString MensagemSchemaNaoEncontrado(const QString& NomeSchema, double Versao);
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TdcTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL, QString& Servico,
                            QString& SoapAction);
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF, TdcTipoAmbiente TipoAmbiente,
                            const QString& NomeServico, double& Versao, QString& URL);
    void LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                                 QString& URL);
    void LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao, QString& Servico);
    void FazerLog(const QString& Msg, bool& Tratado);
    // An outside signed document verified with the facade (TDocumentoFiscal::Verificar); what the
    // check says once (that the signer's authority was not checked) goes to the log. Empty when
    // the document holds, else the message.
    QString VerificarDocumento(const TDocumentoFiscal& Documento);
    // The same check with all it found (signer, its authority, the notice), for a caller that
    // shows them to the user.
    TDocumentoFiscal::Verificacao ConferirDocumento(const TDocumentoFiscal& Documento);
    // The notice of the last check that gave one (through either call above), handed over once:
    // a screen shows it to the user whatever road checked the document. Empty when there is none.
    QString TomarAviso() { return std::exchange(FAvisoPendente, QString()); }
    // Logs "ERRO: " + text and raises EVorqDFeException unless the log handler took it.
    void GerarException(const QString& Msg, const std::exception* E = nullptr);

    TVorqMail* MAIL = nullptr;
    TVorqDFeOnTransmitError OnTransmitError;
    TVorqGravarLog OnGerarLog;
    std::function<void()> OnStatusChange;
    TDFeSSLAntesDeAssinar& OnAntesDeAssinar() { return FSSL->AntesDeAssinar; }
    // The mail component is going away: forget it.
    void Notification(TVorqMail* Removido)
    {
        if (Removido == MAIL)
            MAIL = nullptr;
    }

protected:
    virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
    TMemIniFile& IniParams() { return FPIniParams; }
    // A folder of schemas the program carries, used only when the configured schema folder holds
    // no schema at all; empty when the document kind carries none.
    virtual QString PastaSchemasProprios() { return QString(); }

private:
    bool GravarBytes(const QString& NomeArquivo, const QByteArray& conteudo, const QString& aPath);
    std::unique_ptr<TDFeSSL> FSSL;
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    QString FPastaSchemasProprios;   // set while the program's own schemas stand in for the folder's
    QString FAvisoPendente;          // the last check's notice, until a screen takes it (TomarAviso)
    TMemIniFile FPIniParams;
    bool FPIniParamsCarregado = false;
};

// The address tables carried in the program, by resource name (case-insensitive); empty and
// false when there is none of that name.
bool LerRecursoTabelaServicos(const QString& Nome, QByteArray& Dados);

} // namespace vorq
