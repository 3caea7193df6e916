#include "sefaz_local/sefaz_stub.h"

#include "sefaz_local/test_certs.h"
#include "sefaz_local/tls_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMutexLocker>
#include <stdexcept>
#include <QProcess>
#include <QXmlStreamReader>
#include <atomic>
#include <zlib.h>

namespace zeltest {

namespace {

const QString kNs = QStringLiteral("http://www.portalfiscal.inf.br/nfe");
const QString kSoap12 = QStringLiteral("http://www.w3.org/2003/05/soap-envelope");
// A compressed batch of the authority's 500 KB unpacks to a few megabytes; past this it is refused.
constexpr qsizetype kTamanhoMaximoDescompactado = 8 * 1024 * 1024;
const QString kTamanhoExcedido = QStringLiteral("Rejeição: Tamanho da mensagem excedeu o limite estabelecido");

struct Nomes {
    const char* wsdl;
    const char* operacao; // empty: the action is the namespace itself
};

// Service and action names the real services publish, by address-table key and layout.
Nomes NomesEsperados(const QString& servico, bool v400)
{
    static const QMap<QString, QPair<Nomes, Nomes>> t = {
        {QStringLiteral("NfeStatusServico"), {{"NFeStatusServico4", "nfeStatusServicoNF"}, {"NfeStatusServico2", ""}}},
        {QStringLiteral("NfeAutorizacao"), {{"NFeAutorizacao4", "nfeAutorizacaoLote"}, {"NfeAutorizacao", ""}}},
        {QStringLiteral("NfeRetAutorizacao"),
         {{"NFeRetAutorizacao4", "nfeRetAutorizacaoLote"}, {"NfeRetAutorizacao", ""}}},
        {QStringLiteral("NfeConsultaProtocolo"), {{"NFeConsultaProtocolo4", "nfeConsultaNF"}, {"NfeConsulta2", ""}}},
        {QStringLiteral("NfeInutilizacao"), {{"NFeInutilizacao4", "nfeInutilizacaoNF"}, {"NfeInutilizacao2", ""}}},
        {QStringLiteral("RecepcaoEvento"), {{"NFeRecepcaoEvento4", "nfeRecepcaoEvento"}, {"RecepcaoEvento", ""}}},
        {QStringLiteral("EventoEPEC"), {{"NFeRecepcaoEvento4", "nfeRecepcaoEvento"}, {"RecepcaoEvento", ""}}},
        {QStringLiteral("NfeConsultaCadastro"),
         {{"CadConsultaCadastro4", "consultaCadastro"}, {"CadConsultaCadastro2", ""}}},
        {QStringLiteral("NFeDistribuicaoDFe"),
         {{"NFeDistribuicaoDFe", "nfeDistDFeInteresse"}, {"NFeDistribuicaoDFe", "nfeDistDFeInteresse"}}},
        {QStringLiteral("NfeDownloadNF"), {{"NfeDownloadNF", "nfeDownloadNF"}, {"NfeDownloadNF", "nfeDownloadNF"}}},
        {QStringLiteral("AdministrarCSCNFCe"), {{"CscNFCe", "admCscNFCe"}, {"CscNFCe", "admCscNFCe"}}},
    };
    const auto it = t.find(servico);
    if (it == t.end())
        return {"", ""};
    return v400 ? it->first : it->second;
}

// The request is read as Latin-1 bytes, one character per byte: searching the bytes finds what
// searching its text would, without making text of a whole batch more than once.
QByteArrayView Entre(QByteArrayView t, QByteArrayView a, QByteArrayView b)
{
    const qsizetype i = t.indexOf(a);
    if (i < 0)
        return {};
    const qsizetype j = t.indexOf(b, i + a.size());
    return j < 0 ? QByteArrayView() : t.sliced(i + a.size(), j - i - a.size());
}

// QString::mid's rules (a negative length runs to the end) on bytes, without a copy.
QByteArrayView Meio(QByteArrayView t, qsizetype pos, qsizetype n)
{
    const qsizetype tamanho = t.size();
    if (pos > tamanho)
        return {};
    if (pos < 0) {
        if (n < 0 || n + pos >= tamanho)
            return t;
        if (n + pos <= 0)
            return {};
        n += pos;
        pos = 0;
    } else if (size_t(n) > size_t(tamanho - pos)) {
        n = tamanho - pos;
    }
    return t.sliced(pos, n);
}

QString TextoEntre(QByteArrayView t, QByteArrayView a, QByteArrayView b)
{
    return QString::fromLatin1(Entre(t, a, b));
}

// Whole elements "<tag ...>...</tag>" in order.
QList<QByteArrayView> Elementos(QByteArrayView t, QByteArrayView tag)
{
    QList<QByteArrayView> r;
    const QByteArray abre = '<' + tag.toByteArray();
    const QByteArray fecha = "</" + tag.toByteArray() + '>';
    qsizetype p = 0;
    for (;;) {
        qsizetype i = t.indexOf(abre, p);
        while (i >= 0) {
            const qsizetype k = i + abre.size();
            const char c = k < t.size() ? t.at(k) : '\0';
            if (c == ' ' || c == '>')
                break;
            i = t.indexOf(abre, i + 1);
        }
        if (i < 0)
            return r;
        const qsizetype j = t.indexOf(fecha, i);
        if (j < 0)
            return r;
        r << t.sliced(i, j + fecha.size() - i);
        p = j + fecha.size();
    }
}

// A compressed batch unpacked piece by piece, given up as soon as it passes the bound: a small
// message may unpack to gigabytes. Empty when it does not read as gzip.
QByteArray Gunzip(const QByteArray& z, qsizetype limite, bool& excedeu)
{
    excedeu = false;
    z_stream s{};
    if (inflateInit2(&s, 31) != Z_OK)
        return {};
    QByteArray out;
    char buf[16384];
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(z.data()));
    s.avail_in = uInt(z.size());
    int r = Z_OK;
    while (r == Z_OK) {
        s.next_out = reinterpret_cast<Bytef*>(buf);
        s.avail_out = sizeof buf;
        r = inflate(&s, Z_NO_FLUSH);
        const qsizetype n = qsizetype(sizeof buf - s.avail_out);
        if (out.size() + n > limite) {
            excedeu = true;
            break;
        }
        out.append(buf, n);
    }
    inflateEnd(&s);
    return r == Z_STREAM_END ? out : QByteArray();
}

const QString kDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// What a signature of a fiscal document may ask of its verifier: one reference, to the signed
// element by its Id, with the enveloped-signature and C14N 1.0 transforms, RSA with SHA-1 or
// SHA-256, and the signer's certificate. Anything else (a file, a network address, XSLT, XPath,
// a manifest, a key fetched from elsewhere, an ID of another kind that could stand in for the
// signed element) is refused before xmlsec1 could follow it.
bool AssinaturaPermitida(const QByteArray& documento, const QString& elementoAssinado)
{
    static const QStringList elementos = {
        QStringLiteral("Signature"),  QStringLiteral("SignedInfo"),      QStringLiteral("CanonicalizationMethod"),
        QStringLiteral("SignatureMethod"), QStringLiteral("Reference"), QStringLiteral("Transforms"),
        QStringLiteral("Transform"),  QStringLiteral("DigestMethod"),    QStringLiteral("DigestValue"),
        QStringLiteral("SignatureValue"), QStringLiteral("KeyInfo"),     QStringLiteral("X509Data"),
        QStringLiteral("X509Certificate")};
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    const QStringList transformacoes = {kDSig + QStringLiteral("enveloped-signature"), c14n};
    const QStringList metodos = {kDSig + QStringLiteral("rsa-sha1"),
                                 QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")};
    const QStringList resumos = {kDSig + QStringLiteral("sha1"), QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256")};
    const QString kXml = QStringLiteral("http://www.w3.org/XML/1998/namespace");

    QXmlStreamReader x(documento);
    int assinados = 0, assinaturas = 0, referencias = 0;
    QString id, uri;
    while (!x.atEnd()) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            return false;
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes atributos = x.attributes();
        for (const QXmlStreamAttribute& a : atributos)
            if (a.namespaceUri() == kXml && a.name() == QLatin1String("id"))
                return false;
        if (x.namespaceUri() == kNs && x.name() == elementoAssinado) {
            ++assinados;
            id = atributos.value(QStringLiteral("Id")).toString();
            continue;
        }
        if (x.namespaceUri() != kDSig)
            continue;
        const QString nome = x.name().toString();
        const QString algoritmo = atributos.value(QStringLiteral("Algorithm")).toString();
        if (!elementos.contains(nome))
            return false;
        if (nome == QLatin1String("Signature")) {
            ++assinaturas;
        } else if (nome == QLatin1String("Reference")) {
            ++referencias;
            uri = atributos.hasAttribute(QStringLiteral("URI")) ? atributos.value(QStringLiteral("URI")).toString()
                                                                 : QString();
        } else if ((nome == QLatin1String("Transform") && !transformacoes.contains(algoritmo)) ||
                   (nome == QLatin1String("CanonicalizationMethod") && algoritmo != c14n) ||
                   (nome == QLatin1String("SignatureMethod") && !metodos.contains(algoritmo)) ||
                   (nome == QLatin1String("DigestMethod") && !resumos.contains(algoritmo))) {
            return false;
        }
    }
    return !x.hasError() && assinados == 1 && assinaturas == 1 && referencias == 1 && !id.isEmpty() &&
           uri == QLatin1Char('#') + id;
}

} // namespace

QByteArray GzipTeste(const QByteArray& dados)
{
    z_stream s{};
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(dados.size()))) + 64, '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    s.avail_in = uInt(dados.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

struct SefazStub::Impl {
    std::unique_ptr<TlsServer> servidor;
    QString pasta;
    QString ca;
    bool v400 = true;
    bool ambasVersoes = false; // the layout of each request from its body's namespace
    mutable QMutex mutex;
    QMap<QString, QList<Resposta>> roteiros;
    QMap<QString, int> usados;
    QList<Recebido> recebidos;
    std::atomic<int> contador{0}; // scratch files of requests served side by side

    // xmlsec1 checks the signature of one signed element against the test CA, following no
    // reference outside the document and taking the key from the certificate alone. Its own
    // messages stay out of the answer: they may quote what it was made to read.
    bool Verificar(const QByteArray& documento, const QString& elementoAssinado)
    {
        const QString arq = pasta + QStringLiteral("/ver-%1.xml").arg(++contador);
        QFile f(arq);
        if (!f.open(QIODevice::WriteOnly) || f.write(documento) != documento.size())
            return false;
        f.close();
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral("xmlsec1"),
                {QStringLiteral("--verify"), QStringLiteral("--enabled-reference-uris"), QStringLiteral("same-doc"),
                 QStringLiteral("--enabled-key-data"), QStringLiteral("x509"), QStringLiteral("--trusted-pem"), ca,
                 QStringLiteral("--id-attr:Id"), kNs + QLatin1Char(':') + elementoAssinado, arq});
        const bool terminou = p.waitForStarted(10000) && p.waitForFinished(300000);
        QFile::remove(arq);
        return terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // A signed element cut from its batch keeps the national namespace in scope.
    static QByteArray ComNamespace(QByteArrayView el, QByteArrayView tag)
    {
        QByteArray e = el.toByteArray();
        const qsizetype gt = e.indexOf('>');
        if (!e.left(gt).contains("xmlns="))
            e.insert(1 + tag.size(), " xmlns=\"" + kNs.toLatin1() + '"');
        return e;
    }

    void ConferirAssinaturas(Recebido& r, QByteArrayView dados, const QString& tag, const QString& assinado)
    {
        const QByteArray t = tag.toLatin1();
        for (QByteArrayView el : Elementos(dados, t)) {
            const QByteArray documento = el.contains("<Signature") ? ComNamespace(el, t) : QByteArray();
            if (documento.isEmpty())
                r.problemas << tag + QStringLiteral(" sem assinatura");
            else if (!AssinaturaPermitida(documento, assinado))
                r.problemas << tag + QStringLiteral(": assinatura com referência ou transformação não permitida");
            else if (Verificar(documento, assinado))
                ++r.assinaturasValidas;
            else
                r.problemas << tag + QStringLiteral(": assinatura inválida");
        }
    }

    Recebido Analisar(const TlsServer::Requisicao& q, bool verificar, bool& grandeDemais)
    {
        grandeDemais = false;
        Recebido r;
        r.servico = QString::fromLatin1(q.caminho).section(QLatin1Char('/'), 2, 2);
        r.soapAction = q.cabecalho("SOAPAction");
        const QByteArrayView corpo(q.corpo);
        if (!corpo.contains("<soap12:Envelope") || !corpo.contains("xmlns:soap12=\"" + kSoap12.toLatin1() + '"'))
            r.problemas << QStringLiteral("envelope SOAP 1.2 ausente");
        r.temHeader = corpo.contains("<soap12:Header>");
        if (r.temHeader) {
            const QByteArrayView cab = Entre(corpo, "<soap12:Header>", "</soap12:Header>");
            r.cUF = TextoEntre(cab, "<cUF>", "</cUF>");
            r.versaoDados = TextoEntre(cab, "<versaoDados>", "</versaoDados>");
        }
        const QByteArrayView body = Entre(corpo, "<soap12:Body>", "</soap12:Body>");
        r.elementoCorpo = QString::fromLatin1(Meio(body, 1, body.indexOf(' ') - 1));
        const QString nsCorpo = TextoEntre(body, "xmlns=\"", "\"");
        const qsizetype gt = body.indexOf('>');
        // The data message of a batch is large: it points into the body the record keeps.
        r.corpo = q.corpo;
        const QByteArrayView dadosNoCorpo = Meio(body, gt + 1, body.lastIndexOf("</") - gt - 1);
        QByteArray dados = QByteArray::fromRawData(dadosNoCorpo.data(), dadosNoCorpo.size());

        bool quatro = v400;
        if (ambasVersoes)
            quatro = nsCorpo == kNs + QStringLiteral("/wsdl/") + QString::fromLatin1(NomesEsperados(r.servico, true).wsdl);
        r.versaoLayout = quatro ? QStringLiteral("4.00") : QStringLiteral("3.10");
        const Nomes n = NomesEsperados(r.servico, quatro);
        const QString esperado = kNs + QStringLiteral("/wsdl/") + QString::fromLatin1(n.wsdl);
        if (nsCorpo != esperado)
            r.problemas << QStringLiteral("namespace do corpo ") + nsCorpo + QStringLiteral(" <> ") + esperado;
        QString acao = esperado;
        if (*n.operacao)
            acao += QLatin1Char('/') + QString::fromLatin1(n.operacao);
        if (r.elementoCorpo == QLatin1String("nfeDadosMsgZip")) {
            acao += quatro ? QStringLiteral("ZIP") : QStringLiteral("LoteZip");
            dados = Gunzip(QByteArray::fromBase64(dados.trimmed()), kTamanhoMaximoDescompactado, grandeDemais);
            if (grandeDemais) {
                r.problemas << kTamanhoExcedido;
                return r;
            }
            if (dados.isEmpty())
                r.problemas << QStringLiteral("dados compactados ilegíveis");
        }
        r.dados = dados;
        if (r.soapAction != '"' + acao.toLatin1() + '"')
            r.problemas << QStringLiteral("SOAPAction ") + QString::fromLatin1(r.soapAction) + QStringLiteral(" <> ") + acao;
        const bool deveTerHeader = !quatro && r.servico != QLatin1String("NFeDistribuicaoDFe");
        if (r.temHeader != deveTerHeader)
            r.problemas << QStringLiteral("cabeçalho SOAP inesperado");
        if (r.temHeader && (r.cUF.isEmpty() || r.versaoDados.isEmpty()))
            r.problemas << QStringLiteral("nfeCabecMsg sem cUF ou versaoDados");

        if (dados.contains("<enviNFe")) {
            const QList<QByteArrayView> notas = Elementos(dados, "NFe");
            if (notas.size() > 50)
                r.problemas << QStringLiteral("lote com mais de 50 NF-e");
            for (QByteArrayView nf : notas)
                r.notas << NotaRecebida{TextoEntre(nf, "Id=\"NFe", "\""),
                                        TextoEntre(nf, "<DigestValue>", "</DigestValue>")};
            if (verificar)
                ConferirAssinaturas(r, dados, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        }
        if (dados.contains("<envEvento")) {
            r.eventos = Elementos(dados, "evento").size();
            if (r.eventos > 20)
                r.problemas << QStringLiteral("lote com mais de 20 eventos");
            if (verificar)
                ConferirAssinaturas(r, dados, QStringLiteral("evento"), QStringLiteral("infEvento"));
        }
        if (dados.contains("<inutNFe") && verificar)
            ConferirAssinaturas(r, dados, QStringLiteral("inutNFe"), QStringLiteral("infInut"));
        return r;
    }
};

SefazStub::SefazStub(const CertificadosTeste& certs, const QString& pastaTrabalho, const QString& versaoLayout,
                     quint16 porta)
    : d(std::make_unique<Impl>())
{
    d->pasta = pastaTrabalho;
    QDir().mkpath(pastaTrabalho);
    // The signatures are checked against the CA this stand-in was given.
    d->ca = pastaTrabalho + QStringLiteral("/ca-assinaturas.pem");
    QFile ca(d->ca);
    if (!ca.open(QIODevice::WriteOnly) || ca.write(certs.caPem) != certs.caPem.size())
        throw std::runtime_error("cannot write the stand-in's CA");
    d->v400 = versaoLayout == QLatin1String("4.00");
    d->ambasVersoes = versaoLayout.isEmpty();
    d->servidor = std::make_unique<TlsServer>(certs, true, porta);
    d->servidor->definirRegistro(false); // what it received is kept here, as Recebido
    d->servidor->definirResponder([this](const TlsServer::Requisicao& q) {
        bool grandeDemais = false;
        Recebido r = d->Analisar(q, verificarAssinaturas, grandeDemais);
        Resposta gerar;
        {
            QMutexLocker l(&d->mutex);
            if (guardarRecebidos)
                d->recebidos << r;
            const QList<Resposta>& lista = d->roteiros.value(r.servico);
            if (!lista.isEmpty()) {
                const int i = d->usados[r.servico]++;
                gerar = lista.at(qMin(i, int(lista.size()) - 1));
            }
        }
        TlsServer::Resposta resp;
        if (!r.problemas.isEmpty() || !gerar) {
            // A message that unpacks past the bound gets what an oversized request gets.
            resp.status = grandeDemais ? 413 : 500;
            resp.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"" +
                         kSoap12.toLatin1() + "\"><soap12:Body><soap12:Fault><soap12:Reason><soap12:Text>" +
                         r.problemas.join(QStringLiteral("; ")).toHtmlEscaped().toUtf8() +
                         "</soap12:Text></soap12:Reason></soap12:Fault></soap12:Body></soap12:Envelope>";
            return resp;
        }
        const Nomes n = NomesEsperados(r.servico, r.versaoLayout == QLatin1String("4.00"));
        resp.corpo = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12=\"" + kSoap12.toLatin1() +
                     "\"><soap12:Body><nfeResultMsg xmlns=\"" + kNs.toLatin1() + "/wsdl/" + n.wsdl + "\">" +
                     gerar(r).toUtf8() + "</nfeResultMsg></soap12:Body></soap12:Envelope>";
        return resp;
    });
}

SefazStub::~SefazStub() = default;

quint16 SefazStub::porta() const { return d->servidor->porta(); }

QString SefazStub::url(const QString& servico) const
{
    return QStringLiteral("https://127.0.0.1:%1/ws/%2").arg(porta()).arg(servico);
}

QString SefazStub::tabelaServicos() const
{
    const QStringList chaves = {QStringLiteral("NfeStatusServico"),     QStringLiteral("NfeAutorizacao"),
                                QStringLiteral("NfeRetAutorizacao"),    QStringLiteral("NfeConsultaProtocolo"),
                                QStringLiteral("NfeInutilizacao"),      QStringLiteral("NfeConsultaCadastro"),
                                QStringLiteral("RecepcaoEvento"),       QStringLiteral("EventoEPEC"),
                                QStringLiteral("NFeDistribuicaoDFe"),   QStringLiteral("NfeDownloadNF"),
                                QStringLiteral("AdministrarCSCNFCe")};
    QString t;
    for (const char* modelo : {"NFe", "NFCe"})
        for (const char* uf : {"SP", "SVRS", "SVC-AN", "SVC-RS", "AN", "BA"})
            for (const char* amb : {"P", "H"}) {
                t += QStringLiteral("[%1_%2_%3]\n").arg(QLatin1String(modelo), QLatin1String(uf), QLatin1String(amb));
                for (const QString& k : chaves) {
                    // Events carry their own layout version (1.00); the rest follow the document.
                    const bool evento = k == QLatin1String("RecepcaoEvento") || k == QLatin1String("EventoEPEC");
                    const bool dist = k == QLatin1String("NFeDistribuicaoDFe") || k == QLatin1String("NfeDownloadNF") ||
                                      k == QLatin1String("AdministrarCSCNFCe");
                    for (const char* v : {"3.10", "4.00"})
                        t += k + QStringLiteral("_%1=%2\n").arg(QLatin1String(evento ? "1.00" : dist ? "1.01" : v),
                                                                url(k));
                }
            }
    return t;
}

void SefazStub::roteiro(const QString& servico, const QList<Resposta>& respostas)
{
    QMutexLocker l(&d->mutex);
    d->roteiros[servico] = respostas;
    d->usados[servico] = 0;
}

void SefazStub::roteiroFixo(const QString& servico, const QStringList& resultados)
{
    QList<Resposta> l;
    for (const QString& r : resultados)
        l << [r](const Recebido&) { return r; };
    roteiro(servico, l);
}

QList<SefazStub::Recebido> SefazStub::recebidos() const
{
    QMutexLocker l(&d->mutex);
    return d->recebidos;
}

QList<SefazStub::Recebido> SefazStub::recebidos(const QString& servico) const
{
    QList<Recebido> r;
    for (const Recebido& x : recebidos())
        if (x.servico == servico)
            r << x;
    return r;
}

QStringList SefazStub::problemas() const
{
    QStringList r;
    for (const Recebido& x : recebidos())
        r << x.problemas;
    return r;
}

// ---- answers ---------------------------------------------------------------------------------

namespace {
const QString kCab = QStringLiteral("<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic>");
QString Versao() { return QStringLiteral(" versao=\"4.00\" xmlns=\"") + kNs + QLatin1Char('"'); }
bool g_horaAtual = false;
// A fixed moment, which the tests compare, unless the answers carry the current time (Brasília).
QString Agora()
{
    if (g_horaAtual)
        return QDateTime::currentDateTimeUtc().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate);
    return QStringLiteral("2024-03-15T10:00:05-03:00");
}
}

void RespostasComHoraAtual() { g_horaAtual = true; }

QString RetConsStatServ(int cStat, const QString& xMotivo, int tMed, const QString& xObs)
{
    return QStringLiteral("<retConsStatServ") + Versao() + QLatin1Char('>') + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto><tMed>%4</tMed>")
               .arg(cStat).arg(xMotivo, Agora()).arg(tMed) +
           (xObs.isEmpty() ? QString() : QStringLiteral("<xObs>") + xObs + QStringLiteral("</xObs>")) +
           QStringLiteral("</retConsStatServ>");
}

QString RetEnviNFeAssinc(int cStat, const QString& xMotivo, const QString& nRec)
{
    return QStringLiteral("<retEnviNFe") + Versao() + QLatin1Char('>') + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto>").arg(cStat).arg(xMotivo, Agora()) +
           (nRec.isEmpty() ? QString()
                           : QStringLiteral("<infRec><nRec>") + nRec + QStringLiteral("</nRec><tMed>1</tMed></infRec>")) +
           QStringLiteral("</retEnviNFe>");
}

QString ProtNFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt, const QString& digVal)
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID%1\">").arg(nProt) + kCab +
           QStringLiteral("<chNFe>%1</chNFe><dhRecbto>%2</dhRecbto>").arg(chave, Agora()) +
           (nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>")) +
           (digVal.isEmpty() ? QString() : QStringLiteral("<digVal>") + digVal + QStringLiteral("</digVal>")) +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo></infProt></protNFe>").arg(cStat).arg(xMotivo);
}

QString RetConsReciNFe(int cStat, const QString& xMotivo, const QString& nRec, const QStringList& protocolos)
{
    // The answer to a batch holds up to 50 protocols: written into one buffer.
    const QString cabeca =
        QStringLiteral("<retConsReciNFe") + Versao() + QLatin1Char('>') + kCab +
        QStringLiteral("<nRec>%1</nRec><cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF><dhRecbto>%4</dhRecbto>")
            .arg(nRec).arg(cStat).arg(xMotivo, Agora());
    const QString fim = QStringLiteral("</retConsReciNFe>");
    qsizetype tamanho = cabeca.size() + fim.size();
    for (const QString& p : protocolos)
        tamanho += p.size();
    QString r;
    r.reserve(tamanho);
    r += cabeca;
    for (const QString& p : protocolos)
        r += p;
    return r += fim;
}

QString RetConsSitNFe(int cStat, const QString& xMotivo, const QString& chave, const QString& protocolo,
                      const QString& eventos)
{
    return QStringLiteral("<retConsSitNFe") + Versao() + QLatin1Char('>') + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF><dhRecbto>%3</dhRecbto><chNFe>%4</chNFe>")
               .arg(cStat).arg(xMotivo, Agora(), chave) +
           protocolo + eventos + QStringLiteral("</retConsSitNFe>");
}

QString RetEvento(const QString& chave, int tpEvento, int nSeq, int cStat, const QString& xMotivo, const QString& nProt)
{
    return QStringLiteral("<retEvento versao=\"1.00\"><infEvento Id=\"ID%1\">").arg(nProt) + kCab +
           QStringLiteral("<cOrgao>35</cOrgao><cStat>%1</cStat><xMotivo>%2</xMotivo><chNFe>%3</chNFe><tpEvento>%4</tpEvento>"
                          "<xEvento>Registrado</xEvento><nSeqEvento>%5</nSeqEvento><dhRegEvento>%6</dhRegEvento>"
                          "<nProt>%7</nProt></infEvento></retEvento>")
               .arg(cStat).arg(xMotivo, chave).arg(tpEvento).arg(nSeq).arg(Agora(), nProt);
}

QString RetEnvEvento(int cStat, const QString& xMotivo, const QStringList& retEventos)
{
    return QStringLiteral("<retEnvEvento versao=\"1.00\" xmlns=\"") + kNs + QStringLiteral("\"><idLote>1</idLote>") +
           kCab + QStringLiteral("<cOrgao>35</cOrgao><cStat>%1</cStat><xMotivo>%2</xMotivo>").arg(cStat).arg(xMotivo) +
           retEventos.join(QString()) + QStringLiteral("</retEnvEvento>");
}

QString RetInutNFe(int cStat, const QString& xMotivo, const QString& nProt)
{
    return QStringLiteral("<retInutNFe") + Versao() + QStringLiteral("><infInut>") + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><cUF>35</cUF><ano>24</ano><CNPJ>11222333000181</CNPJ>"
                          "<mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>20</nNFFin><dhRecbto>%3</dhRecbto>")
               .arg(cStat).arg(xMotivo, Agora()) +
           (nProt.isEmpty() ? QString() : QStringLiteral("<nProt>") + nProt + QStringLiteral("</nProt>")) +
           QStringLiteral("</infInut></retInutNFe>");
}

QString DocZip(const QString& nsu, const QString& schema, const QByteArray& documento)
{
    return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">").arg(nsu, schema) +
           QString::fromLatin1(GzipTeste(documento).toBase64()) + QStringLiteral("</docZip>");
}

QString RetDistDFeInt(int cStat, const QString& xMotivo, const QStringList& docZips, const QString& ultNSU,
                      const QString& maxNSU)
{
    return QStringLiteral("<retDistDFeInt versao=\"1.01\" xmlns=\"") + kNs + QStringLiteral("\">") + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><dhResp>%3</dhResp><ultNSU>%4</ultNSU>"
                          "<maxNSU>%5</maxNSU>")
               .arg(cStat).arg(xMotivo, Agora(), ultNSU, maxNSU) +
           (docZips.isEmpty() ? QString()
                              : QStringLiteral("<loteDistDFeInt>") + docZips.join(QString()) +
                                    QStringLiteral("</loteDistDFeInt>")) +
           QStringLiteral("</retDistDFeInt>");
}

QString RetDownloadNFe(int cStat, const QString& xMotivo, const QStringList& retNFe)
{
    return QStringLiteral("<retDownloadNFe versao=\"1.00\" xmlns=\"") + kNs + QStringLiteral("\">") + kCab +
           QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo><dhResp>%3</dhResp>").arg(cStat).arg(xMotivo, Agora()) +
           retNFe.join(QString()) + QStringLiteral("</retDownloadNFe>");
}

} // namespace zeltest
