#pragma once
// The NF-e console's settings: the ini file named like the program (sections Certificado, Geral,
// WebService, Proxy, Arquivos, DANFE), read into and written from the values the console's
// settings page shows, and applied to the NF-e component's configuration and its DANFE printer.
//
// The certificate and proxy passwords are kept in the file enciphered with the settings cipher;
// the page never shows them: it shows PlaceholderSenha() and the stored value stays unless a new
// one is typed. The file is readable by its owner only.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vorq {
class TVorqNFe;
}
namespace zel::settings {
class IniFile;
}

// What the settings page holds, widget by widget (combo and radio indexes, -1 for none).
struct TConfiguracaoConsole {
    // Certificado
    int TipoEmissao = 4;            // cbTipoEmissao: security library (TSSLLib ordinal)
    QString Caminho;                // edtCaminho
    QString Senha;                  // the certificate password, deciphered (never shown)
    QString NumSerie;               // edtNumSerie
    // edtCAsAssinantes: the authorities (a file or folder of CA certificates) the signers of the
    // notes and events read must chain to; empty: not checked. Apart from ArquivoCA, which lists
    // the authorities of the tax services' TLS servers: another chain for another use.
    QString CAsAssinantes;
    // Geral
    bool AtualizarXML = true;
    bool ExibirErroSchema = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    int ModeloDF = 0;
    int VersaoDF = 0;
    QString IdToken;
    QString Token;
    bool RetirarAcentos = true;
    bool Salvar = true;
    QString PathSalvar;
    QString PathSchemas;
    // WebService
    QString UF;                     // cbUF text; empty when the stored state is not in the list
    int Ambiente = 1;               // rgTipoAmb: 0 production, 1 test (homologation until chosen)
    QString ArquivoCA;              // edtArquivoCA: CAs trusted for the services (empty: the system's)
    bool Visualizar = false;
    bool SalvarSOAP = false;
    bool AjustarAut = false;
    QString Aguardar = QStringLiteral("0");
    QString Tentativas = QStringLiteral("5");
    QString Intervalo = QStringLiteral("0");
    // Proxy
    QString ProxyHost;
    QString ProxyPorta;
    QString ProxyUser;
    QString ProxySenha;             // deciphered (never shown)
    // Arquivos
    bool SalvarArqs = false;
    bool PastaMensal = false;
    bool AddLiteral = false;
    bool EmissaoPathNFe = false;
    bool SalvarCCeCanPathEvento = false;
    bool SepararPorCNPJ = false;
    bool SepararPorModelo = false;
    QString PathNFe, PathCan, PathInu, PathDPEC, PathCCe, PathEvento, PathPDF;
    // DANFE
    int TipoDanfe = 0;              // rgTipoDanfe: 0 portrait, 1 landscape
    QString LogoMarca;
    QString ArquivoDANFE;
    QString ArquivoEvento;
};

namespace ConfiguracaoConsole {

// The settings file: the program's file name with ".ini" for its extension, in the program folder.
QString ArquivoConfiguracao();
// The program folder with a final separator.
QString PastaPrograma();

// The fixed lists of the page.
const QStringList& ListaUF();
const QStringList& ListaSSLLib();      // cbTipoEmissao
const QStringList& ListaModeloDF();    // cbModeloDF
const QStringList& ListaVersaoDF();    // cbVersaoDF as the page shows it
// The layout version's name of a stored VersaoDF index ("ve200" ... "ve400"; "ve310" outside).
QString NomeVersaoDF(int Indice);

// What the password boxes show while a password is stored.
QString PlaceholderSenha();
// The typed box text against the stored value: the placeholder keeps it, anything else replaces it.
QString SenhaDigitada(const QString& Texto, const QString& Guardada);

// Reads every key with its default (a state not in the list gives an empty UF).
TConfiguracaoConsole Ler(const zel::settings::IniFile& Ini);
// Writes every key, section by section; passwords enciphered. Throws on a write failure.
void Gravar(zel::settings::IniFile& Ini, const TConfiguracaoConsole& Cfg);
// The stored trusted authorities of the signers (Certificado/CAsAssinantes), for the other
// components that read signed documents (the inbound-document tool).
QString CAsAssinantesGravadas(const zel::settings::IniFile& Ini);
// The stored WebService/UF as it is in the file (empty when absent): the state check compares it
// with the company's state.
QString UFGravada(const zel::settings::IniFile& Ini);

// Applies the settings to the component and its linked DANFE. Empty timing texts are filled with
// the component's present values; a timing text that is not a number raises std::invalid_argument
// (what is after it is then not applied).
void AplicarGeral(vorq::TVorqNFe& NFe, const TConfiguracaoConsole& Cfg);
void AplicarWebServices(vorq::TVorqNFe& NFe, TConfiguracaoConsole& Cfg);
void AplicarArquivos(vorq::TVorqNFe& NFe, const TConfiguracaoConsole& Cfg);
void AplicarDANFE(vorq::TVorqNFe& NFe, const TConfiguracaoConsole& Cfg);
void Aplicar(vorq::TVorqNFe& NFe, TConfiguracaoConsole& Cfg);

// Where the DANFE's PDF files go: the folder set in the settings, else "PDF" in the user's
// documents, where a clerk looks for them (never the log folder).
QString PastaPDF(const QString& Configurada);

// The XML file of a note: the component's NF-e folder for the company, model and date, then the
// key + "-nfe.xml" (a key with anything but digits is refused).
QString CaminhoArquivoNFe(vorq::TVorqNFe& NFe, const QString& CNPJ, int Modelo, const QDateTime& Data,
                          const QString& Chave);

} // namespace ConfiguracaoConsole
