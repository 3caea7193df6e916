#include "sefaz_local/homologacao.h"

#include "sefaz_local/sefaz_stub.h"

#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTextStream>
#include <stdexcept>

namespace zeltest {

namespace {

QString Entre(const QByteArray& t, const char* a, const char* b, qsizetype de = 0)
{
    const qsizetype i = t.indexOf(a, de);
    if (i < 0)
        return {};
    const qsizetype ini = i + qstrlen(a);
    const qsizetype j = t.indexOf(b, ini);
    return j < 0 ? QString() : QString::fromUtf8(t.mid(ini, j - ini));
}

void Registrar(const SefazStub::Recebido& r, const QString& resultado)
{
    // Requests are answered side by side: one whole line at a time.
    static QMutex saida;
    QMutexLocker l(&saida);
    QTextStream(stdout) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << r.servico << " ("
                        << r.versaoLayout << "): " << resultado << Qt::endl;
}

const QString kAmbienteErrado = QStringLiteral("Rejeição: Ambiente informado diverge do Ambiente de recebimento");
const QString kFalhaSchema = QStringLiteral("Rejeição: Falha no Schema XML");

// A free text of the schema within its bounds, counted in characters as text (escapes decoded).
bool TextoValido(const QString& xml, qsizetype maximo)
{
    QString t = xml;
    t.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
    t.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
    t.replace(QLatin1String("&amp;"), QLatin1String("&"));
    const qsizetype n = t.toUcs4().size();
    return n >= 15 && n <= maximo;
}

// The schema's justification: 15 to 255 characters.
bool JustificativaValida(const QString& xJust) { return TextoValido(xJust, 255); }

// Each event that carries a justification (cancellation, operation not performed) or a
// correction (correction letter) within its bounds: 15 to 255 and 15 to 1,000 characters.
bool TextosDosEventos(const QByteArray& d)
{
    for (qsizetype i = d.indexOf("<infEvento"); i >= 0; i = d.indexOf("<infEvento", i + 1)) {
        const qsizetype fim = d.indexOf("</infEvento>", i);
        const QByteArray evento = d.mid(i, fim < 0 ? -1 : fim - i);
        const int tipo = Entre(evento, "<tpEvento>", "</tpEvento>").toInt();
        if ((evento.contains("<xJust>") || tipo == 110111 || tipo == 210240) &&
            !JustificativaValida(Entre(evento, "<xJust>", "</xJust>")))
            return false;
        if ((evento.contains("<xCorrecao>") || tipo == 110110) &&
            !TextoValido(Entre(evento, "<xCorrecao>", "</xCorrecao>"), 1000))
            return false;
    }
    return true;
}

// What the homologation environment answers, kept for the later queries of this run.
class Homologacao {
public:
    explicit Homologacao(SefazStub& stub) : stub_(stub) {}

    void Instalar()
    {
        using R = SefazStub::Recebido;
        stub_.roteiro(QStringLiteral("NfeStatusServico"), {[](const R& r) {
            Registrar(r, QStringLiteral("107"));
            return zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"));
        }});
        stub_.roteiro(QStringLiteral("NfeAutorizacao"), {[this](const R& r) { return Autorizar(r); }});
        stub_.roteiro(QStringLiteral("NfeRetAutorizacao"), {[this](const R& r) { return Recibo(r); }});
        stub_.roteiro(QStringLiteral("NfeConsultaProtocolo"), {[this](const R& r) { return Consulta(r); }});
        stub_.roteiro(QStringLiteral("RecepcaoEvento"), {[this](const R& r) { return Eventos(r); }});
        stub_.roteiro(QStringLiteral("NfeInutilizacao"), {[this](const R& r) { return Inutilizar(r); }});
        stub_.roteiro(QStringLiteral("NfeConsultaCadastro"), {[](const R& r) {
            Registrar(r, QStringLiteral("259"));
            return QStringLiteral("<retConsCad versao=\"2.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infCons>"
                                  "<verAplic>SP_NFE_PL_009</verAplic><cStat>259</cStat><xMotivo>Rejeição: CNPJ da "
                                  "consulta não cadastrado como contribuinte na UF</xMotivo><UF>SP</UF>"
                                  "<dhCons>%1</dhCons><cUF>35</cUF></infCons></retConsCad>")
                .arg(QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate));
        }});
        stub_.roteiro(QStringLiteral("NFeDistribuicaoDFe"), {[](const R& r) {
            Registrar(r, QStringLiteral("137"));
            return zeltest::RetDistDFeInt(137, QStringLiteral("Nenhum documento localizado para o Destinatário"), {},
                                          QStringLiteral("000000000000000"), QStringLiteral("000000000000000"));
        }});
    }

private:
    QString NovoProtocolo(const QString& cUF)
    {
        return QStringLiteral("1%1%2%3")
            .arg(cUF.isEmpty() ? QStringLiteral("35") : cUF)
            .arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'))
            .arg(++protocolos_, 10, 10, QLatin1Char('0'));
    }

    // One protocol per note of the batch: authorised when it is a note of the test environment.
    QStringList Protocolos(const SefazStub::Recebido& r)
    {
        QStringList l;
        qsizetype de = 0;
        for (const SefazStub::NotaRecebida& n : r.notas) {
            const qsizetype i = r.dados.indexOf("Id=\"NFe" + n.chave.toLatin1(), de);
            de = i < 0 ? de : i;
            const QString tpAmb = Entre(r.dados, "<tpAmb>", "</tpAmb>", de);
            const QString cUF = n.chave.left(2);
            if (tpAmb != QLatin1String("2")) {
                l << zeltest::ProtNFe(n.chave, 252, kAmbienteErrado, QString(), n.digest);
                continue;
            }
            // The protocol as given now (its moment and the note's digest) is the one found again.
            const QString prot = zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                  NovoProtocolo(cUF), n.digest);
            autorizadas_.insert(n.chave, prot);
            l << prot;
        }
        return l;
    }

    QString Autorizar(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const bool sincrono = Entre(r.dados, "<indSinc>", "</indSinc>") == QLatin1String("1");
        if (sincrono && r.notas.size() > 1) {
            Registrar(r, QStringLiteral("452"));
            return zeltest::RetEnviNFeAssinc(
                452, QStringLiteral("Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e (indSinc=1)"),
                QString());
        }
        const QStringList prot = Protocolos(r);
        if (sincrono) {
            Registrar(r, QStringLiteral("104, %1 nota(s)").arg(prot.size()));
            QString t = zeltest::RetEnviNFeAssinc(104, QStringLiteral("Lote processado"), QString());
            return t.insert(t.lastIndexOf(QStringLiteral("</retEnviNFe>")), prot.join(QString()));
        }
        const QString recibo = QStringLiteral("35%1").arg(++recibos_, 13, 10, QLatin1Char('0'));
        lotes_.insert(recibo, prot);
        Registrar(r, QStringLiteral("103, recibo %1").arg(recibo));
        return zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"), recibo);
    }

    QString Recibo(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QString recibo = Entre(r.dados, "<nRec>", "</nRec>");
        if (!lotes_.contains(recibo)) {
            Registrar(r, QStringLiteral("106"));
            return zeltest::RetConsReciNFe(106, QStringLiteral("Rejeição: Lote não localizado"), recibo);
        }
        Registrar(r, QStringLiteral("104, recibo %1").arg(recibo));
        return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), recibo, lotes_.value(recibo));
    }

    QString Consulta(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QString chave = Entre(r.dados, "<chNFe>", "</chNFe>");
        if (!autorizadas_.contains(chave)) {
            Registrar(r, QStringLiteral("217"));
            return zeltest::RetConsSitNFe(217, QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"),
                                          chave);
        }
        const QString prot = autorizadas_.value(chave);
        if (canceladas_.contains(chave)) {
            Registrar(r, QStringLiteral("101"));
            return zeltest::RetConsSitNFe(101, QStringLiteral("Cancelamento de NF-e homologado"), chave, prot);
        }
        Registrar(r, QStringLiteral("100"));
        return zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave, prot);
    }

    QString Eventos(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        if (!TextosDosEventos(r.dados)) {
            Registrar(r, QStringLiteral("215, justificativa ou correção fora dos limites"));
            return zeltest::RetEnvEvento(215, kFalhaSchema);
        }
        QStringList ret;
        qsizetype de = 0;
        for (;;) {
            const qsizetype i = r.dados.indexOf("<infEvento", de);
            if (i < 0)
                break;
            de = i + 1;
            const QString chave = Entre(r.dados, "<chNFe>", "</chNFe>", i);
            const int tipo = Entre(r.dados, "<tpEvento>", "</tpEvento>", i).toInt();
            const int seq = Entre(r.dados, "<nSeqEvento>", "</nSeqEvento>", i).toInt();
            if (Entre(r.dados, "<tpAmb>", "</tpAmb>", i) != QLatin1String("2")) {
                ret << zeltest::RetEvento(chave, tipo, seq, 252, kAmbienteErrado, QString());
            } else if (!autorizadas_.contains(chave)) {
                ret << zeltest::RetEvento(chave, tipo, seq, 217,
                                          QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"),
                                          QString());
            } else {
                if (tipo == 110111)
                    canceladas_.insert(chave);
                ret << zeltest::RetEvento(chave, tipo, seq, 135,
                                          QStringLiteral("Evento registrado e vinculado a NF-e"),
                                          NovoProtocolo(chave.left(2)));
            }
        }
        Registrar(r, QStringLiteral("128, %1 evento(s)").arg(ret.size()));
        return zeltest::RetEnvEvento(128, QStringLiteral("Lote de Evento Processado"), ret);
    }

    QString Inutilizar(const SefazStub::Recebido& r)
    {
        QMutexLocker l(&mutex_);
        const QByteArray& d = r.dados;
        if (!JustificativaValida(Entre(d, "<xJust>", "</xJust>"))) {
            Registrar(r, QStringLiteral("215, justificativa fora de 15 a 255 caracteres"));
            return zeltest::RetInutNFe(215, kFalhaSchema);
        }
        const bool teste = Entre(d, "<tpAmb>", "</tpAmb>") == QLatin1String("2");
        const QString cUF = Entre(d, "<cUF>", "</cUF>");
        const QString prot = teste ? NovoProtocolo(cUF) : QString();
        const int cStat = teste ? 102 : 252;
        Registrar(r, QString::number(cStat));
        return QStringLiteral("<retInutNFe versao=\"%1\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
                              "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo>"
                              "<cUF>%4</cUF><ano>%5</ano><CNPJ>%6</CNPJ><mod>%7</mod><serie>%8</serie>"
                              "<nNFIni>%9</nNFIni><nNFFin>%10</nNFFin><dhRecbto>%11</dhRecbto>%12</infInut></retInutNFe>")
            .arg(r.versaoLayout, QString::number(cStat),
                 teste ? QStringLiteral("Inutilização de número homologado") : kAmbienteErrado, cUF,
                 Entre(d, "<ano>", "</ano>"), Entre(d, "<CNPJ>", "</CNPJ>"), Entre(d, "<mod>", "</mod>"),
                 Entre(d, "<serie>", "</serie>"), Entre(d, "<nNFIni>", "</nNFIni>"))
            .arg(Entre(d, "<nNFFin>", "</nNFFin>"),
                 QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate),
                 prot.isEmpty() ? QString() : QStringLiteral("<nProt>") + prot + QStringLiteral("</nProt>"));
    }

    SefazStub& stub_;
    QMutex mutex_;
    QMap<QString, QStringList> lotes_;      // receipt -> protocols of its batch
    QMap<QString, QString> autorizadas_;   // key -> its authorisation protocol (protNFe)
    QSet<QString> canceladas_;
    int protocolos_ = 0;
    int recibos_ = 0;
};


} // namespace

struct RespostasHomologacao::Impl {
    explicit Impl(SefazStub& stub) : h(stub) {}
    Homologacao h;
};

RespostasHomologacao::RespostasHomologacao(SefazStub& stub) : d(std::make_unique<Impl>(stub))
{
    d->h.Instalar();
}

RespostasHomologacao::~RespostasHomologacao() = default;

} // namespace zeltest
