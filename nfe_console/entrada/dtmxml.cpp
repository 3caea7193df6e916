#include "nfe_console/entrada/dtmxml.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "app/config/codifica.h"
#include "app/config/dm_manutencao_configuracao.h"
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/util/vorq_util.h"
#include "nfe_console/configuracao_console.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/ret_dist_dfe_int.h"
#include "nfe_services/vinculo_protocolo.h"
#include "nfe_services/webservices/web_services_nfe.h"
#include "platform/db/connection.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <stdexcept>

using zel::db::DataSet;
using zel::db::Query;

namespace {

const QString kCfg = QStringLiteral("select * from xmlcfg where idDFe = 1");
const QString kDfe = QStringLiteral("select * from xmlnfe where NFe = 'F' order by idDFe");
const QString kNfe = QStringLiteral("select * from xmlnfe where NFe = 'T' order by idDFe");
// The NSU as the answers write it (15 digits); the element kept is not listed.
const QString kRecusado =
    QStringLiteral("select LPAD(NSU, 15, '0') as NSU, chNFe, Motivo, dhRecusa from xmlrecusado order by NSU");
// A saved note larger than this is not one the distribution service sends.
constexpr qint64 kTamanhoMaximoXML = 20 * 1024 * 1024;

Tdtmxml* gInstancia = nullptr;
std::unique_ptr<Tdtmxml> gPropria;

QString Mes(const QDate& d) { return d.toString(QStringLiteral("yyyyMM")); }

// A key not of a key's 44 characters is not stored (its number and series would be wrong); the
// NSU still moves past it so it is not asked for again.
bool ChaveDeResumoValida(const QString& chave) { return chave.size() == 44 && vorq::FiltrarChave(chave) == chave; }

QString MensagemChaveInvalida(const QString& chave)
{
    return QStringLiteral("Chave \"") + chave.left(60) + QStringLiteral("\" inválida.");
}

QString TextoNSU(qlonglong nsu) { return QStringLiteral("%1").arg(nsu, 15, 10, QLatin1Char('0')); }

// "O documento NSU n" with its key when it names one.
QString DocumentoNSU(const QString& nsu, const QString& chave)
{
    return chave.isEmpty() ? QStringLiteral("O documento NSU %1").arg(nsu)
                           : QStringLiteral("O documento NSU %1 (chave %2)").arg(nsu, chave);
}

// Keys reach file names: digits and capital letters only.
QString ChaveSegura(const QString& chave) { return vorq::FiltrarChave(chave).left(44); }

} // namespace

namespace zel::nfe_entrada {

QString NumeroDaChave(const QString& chave) { return chave.mid(25, 9); }
QString SerieDaChave(const QString& chave) { return chave.mid(22, 3); }

int CodigoUF(const QString& uf)
{
    for (int c = 11; c <= 53; ++c)
        if (!uf.isEmpty() && vorq::CodigoUFParaSigla(c) == uf.trimmed().toUpper())
            return c;
    return 0;
}

} // namespace zel::nfe_entrada

Tdtmxml& dtmxml()
{
    if (gInstancia)
        return *gInstancia;
    if (!gPropria)
        gPropria = std::make_unique<Tdtmxml>();
    return *gPropria;
}

void DefinirDtmxml(Tdtmxml* dm) { gInstancia = dm; }

Tdtmxml::Tdtmxml(const QString& pastaBase, QObject* parent) : QObject(parent)
{
    FBase = VorqUtil::IncluirBarraFinal(pastaBase.isEmpty() ? zel::sys::programDir() : pastaBase);
    // What the tool writes goes under the user's data folder: an installed program's folder may
    // be read-only (the schemas it only reads stay there).
    FDocumentos = (pastaBase.isEmpty() ? VorqUtil::IncluirBarraFinal(zel::sys::userDataDir()) : FBase)
        + QStringLiteral("Documentos/");
    ConfigurarComponente();
    XmlCfg.setSql(kCfg);
    XmlCfg.setUpdateTable(QStringLiteral("xmlcfg"), {QStringLiteral("idDFe")});
    XmlCfg.setApplyOnPost(true);
    XmlDfe.setSql(kDfe);
    XmlNfe.setSql(kNfe);
    XmlRecusado.setSql(kRecusado);
    AutoExec.setSingleShot(false);
    connect(&AutoExec, &QTimer::timeout, this, &Tdtmxml::AutoExecTimer);
}

Tdtmxml::~Tdtmxml()
{
    AutoExec.stop();
    XmlCfg.close();
    if (gInstancia == this)
        gInstancia = nullptr;
}

void Tdtmxml::ConfigurarComponente()
{
    using namespace vorq;
    TConfiguracoesNFe& c = VorqNFe1.ConfiguracoesNFe();
    c.Geral().SetSSLLib(libWinCrypt);
    c.Geral().SetSSLXmlSignLib(xsMsXml);
    c.Geral().ExibirErroSchema = false;
    c.Geral().SetFormatoAlerta(QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    c.Geral().IncluirQRCodeXMLNFCe = false;
    c.Geral().SetVersaoDF(ve400);
    c.Arquivos().SetIniServicos(VorqUtil::PastaAplicacao() + QStringLiteral("UrlsTXT.txt"));
    c.Arquivos().AdicionarLiteral = true;
    c.Arquivos().SetSepararPorMes(true);
    c.Arquivos().EmissaoPathNFe = true;
    c.Arquivos().SalvarEvento = true;
    c.WebServices().SetUF(QStringLiteral("ES"));
    c.WebServices().SetAmbiente(taProducao);
    c.Arquivos().SetPathSchemas(FBase + QStringLiteral("Schemas/"));
    c.Arquivos().PathEvento = FDocumentos + QStringLiteral("Eventos/");
    c.Arquivos().PathInu = FDocumentos + QStringLiteral("Inu/");
    c.Arquivos().PathNFe = FDocumentos + QStringLiteral("NFe/");
    c.Arquivos().SetPathSalvar(FDocumentos + QStringLiteral("Salvar/"));
    c.Arquivos().DownloadNFe.PathDownload = FDocumentos + QStringLiteral("Download/");
    VorqNFeDANFeRL1.SetPathPDF(FDocumentos + QStringLiteral("PDF"));
    VorqNFeDANFeRL1.SetVorqNFe(&VorqNFe1);
    AplicarCAsAssinantes();
}

void Tdtmxml::AplicarCAsAssinantes()
{
    // The signers of the notes and events received must chain to the authorities the office
    // named on the console's settings page; read again whenever the tool's settings are applied,
    // so that a document set aside for its signer can be taken once they are registered.
    VorqNFe1.ConfiguracoesNFe().Certificados().SetCAsAssinantes(
        ConfiguracaoConsole::CAsAssinantesGravadas(zel::settings::IniFile(ConfiguracaoConsole::ArquivoConfiguracao())));
}

void Tdtmxml::XmlCfgNewRecord(DataSet& ds)
{
    ds.setValue(QStringLiteral("idDFe"), 1);
    ds.setValue(QStringLiteral("TimeInterval"), 1000);
    ds.setValue(QStringLiteral("idDFeAutoInc"), 0);
    ds.setValue(QStringLiteral("SSLLib"), QStringLiteral("01"));
    ds.setValue(QStringLiteral("AutoExecute"), 0);
    ds.setValue(QStringLiteral("AutoTimer"), 1000);
}

void Tdtmxml::AbrirConfiguracao()
{
    XmlCfg.close();
    XmlCfg.open();
    if (XmlCfg.isEmpty()) {
        zel::db::runUnit(zel::db::Connection::shared(), [] {
            Query::execute(QStringLiteral("INSERT IGNORE INTO xmlcfg (idDFe, ultNSU, TimeInterval, idDFeAutoInc, SSLLib, "
                                          "AutoExecute, AutoTimer) VALUES (1, 0, 1000, 0, '01', 0, 1000)"));
        });
        XmlCfg.close();
        XmlCfg.open();
    }
    SetaConfiguracoes();
}

void Tdtmxml::SalvarConfiguracao()
{
    if (XmlCfg.editing())
        zel::db::runUnit(zel::db::Connection::shared(), [this] { XmlCfg.post(); });
    SetaConfiguracoes();
}

void Tdtmxml::GravarSenha(const QString& digitado)
{
    TDMManutencaoConfiguracao::GravarSenha(XmlCfg, QStringLiteral("Senha"), digitado);
}

void Tdtmxml::SetaConfiguracoes()
{
    using namespace vorq;
    AplicarCAsAssinantes();
    if (!XmlCfg.active() || XmlCfg.isEmpty())
        return;
    TConfiguracoesNFe& c = VorqNFe1.ConfiguracoesNFe();
    if (XmlCfg.field(QStringLiteral("SSLLib")).asString() == QLatin1String("01")) {
        c.Geral().SetSSLLib(libWinCrypt);
        c.Certificados().SetNumeroSerie(XmlCfg.field(QStringLiteral("NumeroSerie")).asString());
    } else {
        c.Geral().SetSSLLib(libOpenSSL);
        c.Certificados().SetArquivoPFX(XmlCfg.field(QStringLiteral("ArquivoPFX")).asString());
    }
    c.Geral().SetSSLXmlSignLib(xsMsXml);
    c.WebServices().SetUF(XmlCfg.field(QStringLiteral("UF")).asString());
    const QString senha = XmlCfg.field(QStringLiteral("Senha")).asString();
    c.Certificados().SetSenha(senha.isEmpty() ? QByteArray() : TUtil::Codifica(QStringLiteral("D"), senha).toUtf8());
    // A timer of 0 minutes would run the cycle back to back, and the interval is kept in an int
    // of milliseconds: the minutes are held between 1 and what fits.
    const int minutos = XmlCfg.field(QStringLiteral("AutoTimer")).asInteger();
    AutoExec.setInterval(std::clamp(minutos, 1, std::numeric_limits<int>::max() / 60000) * 60000);
    if (XmlCfg.field(QStringLiteral("AutoExecute")).asInteger() != 0 && minutos > 0 && FCiclo)
        AutoExec.start();
    else
        AutoExec.stop();
}

void Tdtmxml::InstalarCiclo(std::function<void()> ciclo)
{
    FCiclo = std::move(ciclo);
    SetaConfiguracoes();
    if (!FCiclo)
        AutoExec.stop();
}

void Tdtmxml::AutoExecTimer()
{
    if (FCiclo)
        FCiclo();
}

void Tdtmxml::Executar(const QString& sql, const QVariantMap& params)
{
    zel::db::runUnit(zel::db::Connection::shared(), [&] { Query::execute(sql, params); });
}

bool Tdtmxml::Existe(const QString& sql, const QVariantMap& params)
{
    Query q(sql);
    q.bindAll(params);
    q.exec();
    return q.next();
}

QString Tdtmxml::GetPathXMLNFe(const QDate& ADataEmissao, const QString& AChaveNFe) const
{
    auto& c = const_cast<vorq::TVorqNFe&>(VorqNFe1).ConfiguracoesNFe();
    return VorqUtil::IncluirBarraFinal(c.Arquivos().DownloadNFe.PathDownload) + Mes(ADataEmissao) +
           QStringLiteral("/Down/") + ChaveSegura(AChaveNFe) + QStringLiteral("-nfe.xml");
}

QString Tdtmxml::GetPathPDFNFe(const QDate& ADataEmissao, const QString& AChaveNFe) const
{
    return VorqUtil::IncluirBarraFinal(VorqNFeDANFeRL1.PathPDFArmazenado()) + Mes(ADataEmissao) + QLatin1Char('/') +
           ChaveSegura(AChaveNFe) + QStringLiteral("-nfe.pdf");
}

QString Tdtmxml::CNPJCertificado() { return VorqNFe1.SSL().CertCNPJ(); }

void Tdtmxml::Mensagem(const QString& texto)
{
    if (OnMensagem)
        OnMensagem(texto);
}

void Tdtmxml::ConsultarSefaz()
{
    XmlNfe.close();
    try {
        if (!XmlCfg.active())
            AbrirConfiguracao();
        const QString ultNSU = XmlCfg.field(QStringLiteral("ultNSU")).asString();
        // A document of the answer that could not be taken fails the query, but the others of the
        // same answer are still taken and the refused ones set aside below. Any other failure
        // (the network, the authority's refusal or its wait) changes nothing.
        try {
            VorqNFe1.DistribuicaoDFe(zel::nfe_entrada::CodigoUF(XmlCfg.field(QStringLiteral("UF")).asString()),
                                     CNPJCertificado(), ultNSU.isEmpty() ? QStringLiteral("0") : ultNSU, QString(),
                                     QString());
        } catch (const std::exception&) {
            const vorq::dist::TRetDistDFeInt& ret = VorqNFe1.WebServices().DistribuicaoDFe().retDistDFeInt();
            bool comRecusa = false;
            for (int i = 0; i < ret.docZip.Count(); ++i)
                comRecusa = comRecusa || !ret.docZip[i].Erro.isEmpty();
            if (ret.cStat != 138 || !comRecusa)
                throw;
        }
        // The service holds a new answer after each query: read only once it is over.
        const vorq::dist::TRetDistDFeInt& ret = VorqNFe1.WebServices().DistribuicaoDFe().retDistDFeInt();
        if (ret.cStat == 137) {
            Mensagem(QStringLiteral("Nenhuma XML de NFe consultada!"));
            return;
        }
        // Each document is booked, or set aside when refused, in one unit with the NSU the next
        // query starts after: a failure half-way leaves it after the last one kept. A refused
        // document whose NSU cannot be read cannot be set aside: the query stops short of it.
        qlonglong continuar = -1;
        bool parado = false;
        int separados = 0;
        for (int i = 0; i < ret.docZip.Count(); ++i) {
            const vorq::dist::TdocZipCollectionItem& d = ret.docZip[i];
            bool ok = false;
            const qlonglong nsu = d.NSU.trimmed().toLongLong(&ok);
            ok = ok && nsu > 0;
            const bool recusado = !d.Erro.isEmpty();
            parado = parado || (recusado && !ok);
            const bool resumo = !recusado && d.schema == vorq::schresNFe && !d.resNFe.chNFe.isEmpty();
            if (resumo && !ChaveDeResumoValida(d.resNFe.chNFe))
                Mensagem(MensagemChaveInvalida(d.resNFe.chNFe));
            zel::db::runUnit(zel::db::Connection::shared(), [&] {
                if (recusado && ok)
                    SepararRecusado(d, nsu);
                else if (ok)
                    // Set aside before and taken now (the NSU was asked for again).
                    Query::execute(QStringLiteral("DELETE FROM xmlrecusado WHERE NSU = :nsu"),
                                   {{QStringLiteral("nsu"), nsu}});
                if (resumo)
                    GravarResumo(d.resNFe, ok ? nsu : 0);
                if (ok && !parado)
                    Query::execute(QStringLiteral("UPDATE xmlcfg SET ultNSU = :nsu WHERE idDFe = 1"),
                                   {{QStringLiteral("nsu"), nsu}});
            });
            if (ok && !parado)
                continuar = std::max(continuar, nsu);
            if (!recusado)
                continue;
            const QString chave = ChaveSegura(d.ChaveRecusado);
            if (ok) {
                ++separados;
                Mensagem(DocumentoNSU(d.NSU, chave) +
                         QStringLiteral(" foi recusado e separado em \"Documentos Recusados\": ") + d.Erro);
            } else {
                Mensagem(DocumentoNSU(d.NSU.left(60), chave) + QStringLiteral(" foi recusado: ") + d.Erro);
            }
        }
        // After every document of it, the next query continues after the answer's ultNSU
        // (whatever their kinds, with gaps between their NSUs).
        bool okUlt = false;
        const qlonglong ultimo = ret.ultNSU.trimmed().toLongLong(&okUlt);
        if (!parado && okUlt)
            continuar = std::max(continuar, ultimo);
        if (continuar >= 0)
            Executar(QStringLiteral("UPDATE xmlcfg SET ultNSU = :nsu WHERE idDFe = 1"),
                     {{QStringLiteral("nsu"), continuar}});
        // A settings row being edited on the screen is left as typed.
        if (!XmlCfg.editing())
            XmlCfg.refresh();
        SetaConfiguracoes();
        if (XmlRecusado.active())
            XmlRecusado.refresh();
        if (separados > 0)
            zel::ui::Dialogs::instance().warning(
                QStringLiteral("Consulta terminada, com %1 documento(s) recusado(s): estão em \"Documentos Recusados\", "
                               "onde podem ser tentados de novo (depois de corrigida a causa) ou descartados.")
                    .arg(separados));
        else if (!parado)
            zel::ui::Dialogs::instance().information(QStringLiteral("Consulta terminada!"));
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()));
    }
}

void Tdtmxml::GravarResumo(const vorq::dist::TresNFe& r, qlonglong nsu)
{
    const bool chaveValida = ChaveDeResumoValida(r.chNFe);
    // The counter can be typed back on the settings page: an id already in use is never taken
    // again.
    const int contador =
        Query::scalar(QStringLiteral("SELECT idDFeAutoInc FROM xmlcfg WHERE idDFe = 1 FOR UPDATE")).toInt();
    const int maior = Query::scalar(QStringLiteral("SELECT COALESCE(MAX(idDFe), 0) FROM xmlnfe")).toInt();
    const int id = std::max(contador, maior) + 1;
    if (chaveValida && !Existe(QStringLiteral("select idDFe from xmlnfe where chNFe = :ch"), {{QStringLiteral("ch"), r.chNFe}}))
        Query::execute(QStringLiteral("INSERT INTO xmlnfe (idDFe, xNumeroNFe, xSerie, chNFe, CNPJCPF, xNome, IE, dhEmi, "
                                      "tpNF, vNF, digVal, dhRecbto, nProt, cSitNFe, NSU, NFe, DFe) VALUES (:id, :num, "
                                      ":serie, :ch, :doc, :nome, :ie, :emi, :tp, :v, :dig, :rec, :prot, :sit, :nsu, "
                                      "'F', 'F')"),
                       {{QStringLiteral("id"), id},
                        {QStringLiteral("num"), zel::nfe_entrada::NumeroDaChave(r.chNFe)},
                        {QStringLiteral("serie"), zel::nfe_entrada::SerieDaChave(r.chNFe)},
                        {QStringLiteral("ch"), r.chNFe},
                        {QStringLiteral("doc"), r.CNPJCPF},
                        {QStringLiteral("nome"), r.xNome},
                        {QStringLiteral("ie"), r.IE},
                        {QStringLiteral("emi"), r.dhEmi.date()},
                        {QStringLiteral("tp"), int(r.tpNF)},
                        {QStringLiteral("v"), r.vNF},
                        {QStringLiteral("dig"), r.digVal},
                        {QStringLiteral("rec"), r.dhRecbto},
                        {QStringLiteral("prot"), r.nProt},
                        {QStringLiteral("sit"), int(r.cSitNFe) + 1},
                        {QStringLiteral("nsu"), nsu}});
    Query::execute(QStringLiteral("UPDATE xmlcfg SET idDFeAutoInc = :id WHERE idDFe = 1"), {{QStringLiteral("id"), id}});
}

void Tdtmxml::SepararRecusado(const vorq::dist::TdocZipCollectionItem& d, qlonglong nsu)
{
    // Refused again when asked for again: its reason and element as the last answer gave them.
    const QString chave = ChaveSegura(d.ChaveRecusado);
    Query::execute(QStringLiteral("INSERT INTO xmlrecusado (NSU, chNFe, Motivo, DocZip, dhRecusa) VALUES (:nsu, :ch, "
                                  ":motivo, :doc, NOW()) ON DUPLICATE KEY UPDATE chNFe = VALUES(chNFe), "
                                  "Motivo = VALUES(Motivo), DocZip = VALUES(DocZip)"),
                   {{QStringLiteral("nsu"), nsu},
                    {QStringLiteral("ch"), chave.isEmpty() ? QVariant() : QVariant(chave)},
                    {QStringLiteral("motivo"), d.Erro},
                    {QStringLiteral("doc"), d.DocZip}});
}

void Tdtmxml::AbrirRecusados()
{
    if (XmlRecusado.active())
        XmlRecusado.refresh();
    else
        XmlRecusado.open();
}

int Tdtmxml::QuantidadeRecusados()
{
    return Query::scalar(QStringLiteral("SELECT COUNT(*) FROM xmlrecusado")).toInt();
}

bool Tdtmxml::TentarRecusadoDeNovo(qlonglong nsu)
{
    const QVariant elemento =
        Query::scalar(QStringLiteral("SELECT DocZip FROM xmlrecusado WHERE NSU = :nsu"), {{QStringLiteral("nsu"), nsu}});
    if (!elemento.isValid())
        throw std::runtime_error(QStringLiteral("O documento NSU %1 não está entre os documentos recusados.")
                                     .arg(TextoNSU(nsu))
                                     .toStdString());
    const vorq::dist::TdocZipCollectionItem d =
        VorqNFe1.WebServices().DistribuicaoDFe().LerDocumentoGuardado(elemento.toString());
    const QString chave = ChaveSegura(d.ChaveRecusado);
    if (!d.Erro.isEmpty()) {
        Executar(QStringLiteral("UPDATE xmlrecusado SET Motivo = :motivo WHERE NSU = :nsu"),
                 {{QStringLiteral("motivo"), d.Erro}, {QStringLiteral("nsu"), nsu}});
        AbrirRecusados();
        Mensagem(DocumentoNSU(TextoNSU(nsu), chave) + QStringLiteral(" continua recusado: ") + d.Erro);
        return false;
    }
    // Taken as the query takes it: a summary booked, a complete note or event kept in its folder
    // (by the component, above).
    const bool resumo = d.schema == vorq::schresNFe && !d.resNFe.chNFe.isEmpty();
    if (resumo && !ChaveDeResumoValida(d.resNFe.chNFe))
        Mensagem(MensagemChaveInvalida(d.resNFe.chNFe));
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        if (resumo)
            GravarResumo(d.resNFe, nsu);
        Query::execute(QStringLiteral("DELETE FROM xmlrecusado WHERE NSU = :nsu"), {{QStringLiteral("nsu"), nsu}});
    });
    AbrirRecusados();
    if (!XmlCfg.editing())
        XmlCfg.refresh();
    Mensagem(DocumentoNSU(TextoNSU(nsu), d.resNFe.chNFe) + QStringLiteral(" foi recebido."));
    return true;
}

void Tdtmxml::DescartarRecusado(qlonglong nsu)
{
    Executar(QStringLiteral("DELETE FROM xmlrecusado WHERE NSU = :nsu"), {{QStringLiteral("nsu"), nsu}});
    AbrirRecusados();
    Mensagem(QStringLiteral("O documento NSU %1 foi descartado.").arg(TextoNSU(nsu)));
}

void Tdtmxml::ManifestarNotas()
{
    if (!XmlDfe.active() || FOcupado)
        return;
    FOcupado = true;
    struct Liberar {
        bool& b;
        ~Liberar() { b = false; }
    } liberar{FOcupado};
    // The rows are read first: the screen stays responsive between the requests.
    QList<QPair<int, QString>> pendentes;
    for (XmlDfe.first(); !XmlDfe.eof(); XmlDfe.next())
        if (XmlDfe.field(QStringLiteral("DFe")).asString() == QLatin1String("F") &&
            XmlDfe.field(QStringLiteral("NFe")).asString() == QLatin1String("F"))
            pendentes.append({XmlDfe.field(QStringLiteral("idDFe")).asInteger(), XmlDfe.field(QStringLiteral("chNFe")).asString()});
    vorq::TEventoNFe& ev = VorqNFe1.EventoNFe();
    for (const auto& [id, chave] : pendentes) {
        QCoreApplication::processEvents();
        try {
            ev.Evento.Clear();
            VorqNFe1.NotasFiscais().Clear();
            vorq::TInfEvento& e = ev.Evento.Add().InfEvento;
            e.SetcOrgao(91);
            e.chNFe = chave;
            e.CNPJ = CNPJCertificado();
            e.dhEvento = QDateTime::currentDateTime();
            e.tpEvento = vorq::teManifDestConfirmacao;
            if (VorqNFe1.EnviarEvento(id)) {
                // Marked only when the authority registered the event.
                const vorq::TRetInfEvento& ret = ev.Evento[0].RetInfEvento;
                if (ret.cStat == 135 || ret.cStat == 136)
                    Executar(QStringLiteral("update xmlnfe set DFe = 'T' where idDFe = :id"), {{QStringLiteral("id"), id}});
                else
                    Mensagem(QString::asprintf("Erro ao manifestar a nota: %s, %d - %s", qUtf8Printable(chave), ret.cStat,
                                               qUtf8Printable(ret.xMotivo)));
            } else {
                auto& r = VorqNFe1.WebServices().EnvEvento();
                Mensagem(QString::asprintf("Erro ao manifestar a nota: %s, %d - %s", qUtf8Printable(chave),
                                           r.EventoRetorno().cStat, qUtf8Printable(r.EventoRetorno().xMotivo)));
            }
        } catch (const std::exception& ex) {
            Mensagem(QString::fromUtf8(ex.what()));
        }
    }
    ev.Evento.Clear();
    if (XmlDfe.active())
        XmlDfe.first();
}

void Tdtmxml::AtualizarLista()
{
    XmlDfe.close();
    XmlDfe.open();
    struct Linha {
        int id;
        QDate emissao;
        QString chave, nfe;
    };
    QList<Linha> linhas;
    for (XmlDfe.first(); !XmlDfe.eof(); XmlDfe.next())
        linhas.append({XmlDfe.field(QStringLiteral("idDFe")).asInteger(),
                       XmlDfe.field(QStringLiteral("dhEmi")).asDate(), XmlDfe.field(QStringLiteral("chNFe")).asString(),
                       XmlDfe.field(QStringLiteral("NFe")).asString()});
    const QString cnpj = CNPJCertificado();
    for (const Linha& l : linhas) {
        const QString arquivo = GetPathXMLNFe(l.emissao, l.chave);
        if (!QFileInfo::exists(arquivo))
            continue;
        CarregarBaixada(arquivo, l.chave);
        vorq::TNotasFiscais& notas = VorqNFe1.NotasFiscais();
        const bool destinatario = cnpj == notas[0].NFe().Dest.CNPJCPF;
        // A note addressed elsewhere is set aside; the PDF of the company's own is made from the note
        // just loaded, so its signature and signer are checked once.
        const bool gerarPDF = destinatario && !QFileInfo::exists(GetPathPDFNFe(l.emissao, l.chave));
        if (!gerarPDF)
            notas.Clear();
        try {
            if (!destinatario) {
                const QString novo = arquivo.left(arquivo.size() - 4) + QStringLiteral("-transp.xml");
                QFile::remove(novo);
                if (!QFile::rename(arquivo, novo))
                    throw std::runtime_error(("Não foi possível renomear o arquivo " + arquivo).toStdString());
            }
            if (l.nfe == QLatin1String("F"))
                Executar(QStringLiteral("update xmlnfe set NFe = 'T', DFe = 'T' where idDFe = :id"),
                         {{QStringLiteral("id"), l.id}});
        } catch (...) {
            notas.Clear();
            throw;
        }
        if (gerarPDF)
            GerarPDFCarregada(l.emissao, l.chave);
    }
    XmlDfe.first();
}

void Tdtmxml::CarregarBaixada(const QString& arquivo, const QString& chave)
{
    vorq::TNotasFiscais& notas = VorqNFe1.NotasFiscais();
    notas.Clear();
    QFile f(arquivo);
    if (f.size() > kTamanhoMaximoXML)
        throw std::runtime_error(("Arquivo grande demais: " + arquivo).toStdString());
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Não foi possível ler a NF-e do arquivo: " + arquivo).toStdString());
    try {
        const vorq::NotaFiscal& n = notas.AdicionarVerificada(f.read(kTamanhoMaximoXML));
        // The note the list's row names, authorised by a protocol that is its own: the protocol's
        // key and digest those of the note as it was signed.
        if (n.NumID() != ChaveSegura(chave))
            throw std::runtime_error(QStringLiteral("o arquivo traz a NF-e de chave %1, e não a de chave %2.")
                                         .arg(n.NumID(), ChaveSegura(chave))
                                         .toStdString());
        const vorq::TVinculoNFe v = vorq::LerVinculoNFe(n.XMLOriginal());
        if (!v.ComProtocolo)
            throw std::runtime_error("a NF-e não traz o protocolo de autorização da SEFAZ.");
        const QString outro = vorq::ConferirVinculo(v, v.chNFe, v.digVal);
        if (!outro.isEmpty())
            throw std::runtime_error(outro.toStdString());
    } catch (const std::exception& e) {
        notas.Clear();
        throw std::runtime_error(("A NF-e do arquivo " + arquivo + " foi recusada: ").toStdString() + e.what());
    }
}

void Tdtmxml::GerarPDF(const QString& arquivoXML, const QDate& emissao, const QString& chave)
{
    CarregarBaixada(arquivoXML, chave);
    GerarPDFCarregada(emissao, chave);
}

void Tdtmxml::GerarPDFCarregada(const QDate& emissao, const QString& chave)
{
    vorq::TNotasFiscais& notas = VorqNFe1.NotasFiscais();
    const QString pasta = VorqNFeDANFeRL1.PathPDFArmazenado();
    struct Restaurar {
        Tdtmxml* dm;
        QString pasta;
        ~Restaurar()
        {
            dm->VorqNFeDANFeRL1.SetPathPDF(pasta);
            dm->VorqNFe1.NotasFiscais().Clear();
        }
    } restaurar{this, pasta};
    VorqNFeDANFeRL1.SetPathPDF(VorqUtil::IncluirBarraFinal(pasta) + Mes(emissao));
    notas.ImprimirPDF();
    // The component adds its own sub-folders: the PDF goes where the list looks for it.
    const QString gerado = VorqNFeDANFeRL1.PathPDF() + ChaveSegura(chave) + QStringLiteral("-nfe.pdf");
    VorqNFeDANFeRL1.SetPathPDF(pasta);
    const QString destino = GetPathPDFNFe(emissao, chave);
    if (gerado != destino && QFileInfo::exists(gerado)) {
        zel::sys::criarPastaPrivada(QFileInfo(destino).absolutePath());
        QFile::remove(destino);
        QFile::rename(gerado, destino);
    }
}

void Tdtmxml::GerarPDFs()
{
    if (!XmlNfe.active())
        return;
    for (XmlNfe.first(); !XmlNfe.eof(); XmlNfe.next()) {
        const QDate emi = XmlNfe.field(QStringLiteral("dhEmi")).asDate();
        const QString ch = XmlNfe.field(QStringLiteral("chNFe")).asString();
        const QString xml = GetPathXMLNFe(emi, ch);
        if (QFileInfo::exists(xml) && !QFileInfo::exists(GetPathPDFNFe(emi, ch)))
            GerarPDF(xml, emi, ch);
    }
    XmlNfe.first();
}

void Tdtmxml::ImprimirDANFESelecionada(bool preview)
{
    if (!XmlNfe.active() || XmlNfe.isEmpty())
        return;
    VorqNFeDANFeRL1.MostrarPreview = preview;
    const QString chave = XmlNfe.field(QStringLiteral("chNFe")).asString();
    const QString xml = GetPathXMLNFe(XmlNfe.field(QStringLiteral("dhEmi")).asDate(), chave);
    if (!QFileInfo::exists(xml))
        return;
    vorq::TNotasFiscais& notas = VorqNFe1.NotasFiscais();
    try {
        CarregarBaixada(xml, chave);
        notas.Imprimir();
    } catch (...) {
        notas.Clear();
        throw;
    }
    notas.Clear();
}

void Tdtmxml::AbrirBaixados(const QDate& de, const QDate& ate)
{
    PesquisarBaixados(0, de, ate);
}

void Tdtmxml::PesquisarBaixados(int numero, const QDate& de, const QDate& ate)
{
    XmlNfe.close();
    XmlNfe.clearParams();
    if (numero > 0) {
        XmlNfe.setSql(QStringLiteral("select * from xmlnfe where NFe = 'T' and xNumeroNFe = :num order by idDFe"));
        XmlNfe.setParam(QStringLiteral("num"), QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')));
    } else {
        XmlNfe.setSql(
            QStringLiteral("select * from xmlnfe where NFe = 'T' and dhEmi >= :de and dhEmi <= :ate order by idDFe"));
        XmlNfe.setParam(QStringLiteral("de"), de);
        XmlNfe.setParam(QStringLiteral("ate"), ate);
    }
    XmlNfe.open();
}

void Tdtmxml::LimparBaseDados() { Executar(QStringLiteral("delete from xmlnfe")); }
