#include "sefaz_local/homologacao.h"

#include "platform/sys/arquivo_em_gravacao.h"
#include "platform/sys/system.h"
#include "sefaz_local/sefaz_stub.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <optional>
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

// Each whole "<evento ...>...</evento>" of a batch of events, in order.
QList<QByteArray> ElementosEvento(const QByteArray& d)
{
    QList<QByteArray> r;
    qsizetype de = 0;
    for (;;) {
        qsizetype i = d.indexOf("<evento", de);
        while (i >= 0 && i + 7 < d.size() && d.at(i + 7) != ' ' && d.at(i + 7) != '>')
            i = d.indexOf("<evento", i + 1);
        if (i < 0)
            return r;
        const qsizetype fim = d.indexOf("</evento>", i);
        if (fim < 0)
            return r;
        r << d.mid(i, fim + 9 - i);
        de = fim + 9;
    }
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
const QString kNaoConsta = QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ");
const QString kFormato = QStringLiteral("zelmora-sefaz-local homologação 1");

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

// The issuer, model, series and number a key names: a number is one note's, whatever its key.
struct Numero {
    QString cnpj;
    int modelo = 0, serie = 0;
    qint64 numero = 0;
};

Numero NumeroDaChave(const QString& chave)
{
    return {chave.mid(6, 14), chave.mid(20, 2).toInt(), chave.mid(22, 3).toInt(), chave.mid(25, 9).toLongLong()};
}

// The fields an EPEC declares and its note must carry the same (the EPEC technical note: the
// issuer's IE, the day of issue, the recipient's document, the total and the ICMS).
struct DadosEPEC {
    QString ie, dia, destinatario, vNF, vICMS;
    bool operator==(const DadosEPEC&) const = default;
};

QString Numero2(const QString& v) { return QString::number(v.toDouble(), 'f', 2); }

// The recipient's CNPJ, CPF or foreign id inside a dest group.
QString DocumentoDestinatario(const QByteArray& dest)
{
    for (const char* tag : {"CNPJ", "CPF", "idEstrangeiro"}) {
        const QByteArray a = '<' + QByteArray(tag) + '>';
        if (dest.contains(a))
            return Entre(dest, a.constData(), ("</" + QByteArray(tag) + '>').constData());
    }
    return {};
}

// What an EPEC event (its detEvento) declares.
DadosEPEC DeclaradoNoEPEC(const QByteArray& evento)
{
    const qsizetype d = evento.indexOf("<detEvento");
    const QByteArray det = d < 0 ? QByteArray() : evento.mid(d);
    const qsizetype dest = det.indexOf("<dest>");
    const QByteArray antes = dest < 0 ? det : det.left(dest);
    const QByteArray grupoDest = dest < 0 ? QByteArray() : det.mid(dest, det.indexOf("</dest>", dest) - dest);
    return {Entre(antes, "<IE>", "</IE>"), Entre(det, "<dhEmi>", "</dhEmi>").left(10), DocumentoDestinatario(grupoDest),
            Numero2(Entre(det, "<vNF>", "</vNF>")), Numero2(Entre(det, "<vICMS>", "</vICMS>"))};
}

// The same fields as the note (its NFe element) writes them.
DadosEPEC DaNota(const QByteArray& nota)
{
    const qsizetype e = nota.indexOf("<emit>");
    const QByteArray emitente = e < 0 ? QByteArray() : nota.mid(e, nota.indexOf("</emit>", e) - e);
    const qsizetype d = nota.indexOf("<dest>");
    const QByteArray dest = d < 0 ? QByteArray() : nota.mid(d, nota.indexOf("</dest>", d) - d);
    const qsizetype t = nota.indexOf("<ICMSTot>");
    const QByteArray tot = t < 0 ? QByteArray() : nota.mid(t);
    QString dia = Entre(nota, "<dhEmi>", "</dhEmi>").left(10);
    if (dia.isEmpty())
        dia = Entre(nota, "<dEmi>", "</dEmi>").left(10);
    return {Entre(emitente, "<IE>", "</IE>"), dia, DocumentoDestinatario(dest), Numero2(Entre(tot, "<vNF>", "</vNF>")),
            Numero2(Entre(tot, "<vICMS>", "</vICMS>"))};
}

constexpr int kEPEC = 110140;

// What the environment remembers.
struct Estado {
    struct Autorizada {
        QString protNFe;   // the protocol as given (its moment and the note's digest)
        QString recibo;    // the batch's receipt; empty for a synchronous batch
    };
    struct Evento {
        int tipo = 0;
        int sequencia = 0;
        QString procEvento; // the event as received with its answer (procEventoNFe)
    };
    struct Faixa {
        QString cnpj;
        int ano = 0, modelo = 0, serie = 0;
        qint64 inicio = 0, fim = 0;
        QString protocolo;
        bool Contem(const Numero& n) const
        {
            return cnpj == n.cnpj && modelo == n.modelo && serie == n.serie && n.numero >= inicio && n.numero <= fim;
        }
    };
    qint64 protocolos = 0;
    qint64 recibos = 0;
    QMap<QString, QStringList> lotes;          // receipt -> the protocols of its batch
    QMap<QString, Autorizada> autorizadas;     // key -> its authorisation
    QMap<QString, QList<Evento>> eventos;      // key -> the events registered on it
    QList<Faixa> inutilizadas;

    const Evento* EventoDe(const QString& chave, int tipo) const
    {
        const auto it = eventos.constFind(chave);
        if (it == eventos.cend())
            return nullptr;
        for (const Evento& e : *it)
            if (e.tipo == tipo)
                return &e;
        return nullptr;
    }
    bool Cancelada(const QString& chave) const { return EventoDe(chave, 110111) != nullptr; }
    bool Inutilizado(const Numero& n) const
    {
        for (const Faixa& f : inutilizadas)
            if (f.Contem(n))
                return true;
        return false;
    }
};

// ---- the state file --------------------------------------------------------------------------

QJsonObject ParaJson(const Estado& e)
{
    QJsonObject lotes;
    for (auto it = e.lotes.cbegin(); it != e.lotes.cend(); ++it)
        lotes.insert(it.key(), QJsonArray::fromStringList(it.value()));
    QJsonObject autorizadas;
    for (auto it = e.autorizadas.cbegin(); it != e.autorizadas.cend(); ++it)
        autorizadas.insert(it.key(), QJsonObject{{QStringLiteral("protNFe"), it->protNFe},
                                                 {QStringLiteral("recibo"), it->recibo}});
    QJsonObject eventos;
    for (auto it = e.eventos.cbegin(); it != e.eventos.cend(); ++it) {
        QJsonArray l;
        for (const Estado::Evento& ev : it.value())
            l.append(QJsonObject{{QStringLiteral("tpEvento"), ev.tipo},
                                 {QStringLiteral("nSeqEvento"), ev.sequencia},
                                 {QStringLiteral("procEventoNFe"), ev.procEvento}});
        eventos.insert(it.key(), l);
    }
    QJsonArray faixas;
    for (const Estado::Faixa& f : e.inutilizadas)
        faixas.append(QJsonObject{{QStringLiteral("CNPJ"), f.cnpj},
                                  {QStringLiteral("ano"), f.ano},
                                  {QStringLiteral("mod"), f.modelo},
                                  {QStringLiteral("serie"), f.serie},
                                  {QStringLiteral("nNFIni"), double(f.inicio)},
                                  {QStringLiteral("nNFFin"), double(f.fim)},
                                  {QStringLiteral("nProt"), f.protocolo}});
    return QJsonObject{{QStringLiteral("formato"), kFormato},
                       {QStringLiteral("protocolos"), double(e.protocolos)},
                       {QStringLiteral("recibos"), double(e.recibos)},
                       {QStringLiteral("lotes"), lotes},
                       {QStringLiteral("autorizadas"), autorizadas},
                       {QStringLiteral("eventos"), eventos},
                       {QStringLiteral("inutilizadas"), faixas}};
}

// Read field by field; the first thing that is not what this program writes is the defect named.
class LeitorEstado {
public:
    std::optional<Estado> Ler(const QByteArray& bytes)
    {
        QJsonParseError erro{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &erro);
        if (erro.error != QJsonParseError::NoError) {
            defeito = QStringLiteral("não é um JSON legível (%1, no byte %2)").arg(erro.errorString()).arg(erro.offset);
            return std::nullopt;
        }
        if (!doc.isObject())
            return falha(QStringLiteral("não é um objeto JSON"));
        const QJsonObject o = doc.object();
        if (o.value(QStringLiteral("formato")).toString() != kFormato)
            return falha(QStringLiteral("o formato não é \"%1\"").arg(kFormato));
        Estado e;
        if (!contador(o, "protocolos", e.protocolos) || !contador(o, "recibos", e.recibos))
            return std::nullopt;
        QJsonObject lotes, autorizadas, eventos;
        QJsonArray faixas;
        if (!objeto(o, "lotes", lotes) || !objeto(o, "autorizadas", autorizadas) || !objeto(o, "eventos", eventos) ||
            !lista(o, "inutilizadas", faixas))
            return std::nullopt;
        for (auto it = lotes.begin(); it != lotes.end(); ++it) {
            QStringList prot;
            if (!it->isArray() || !textos(it->toArray(), prot))
                return falha(QStringLiteral("o lote do recibo %1 não é uma lista de protocolos").arg(it.key()));
            e.lotes.insert(it.key(), prot);
        }
        for (auto it = autorizadas.begin(); it != autorizadas.end(); ++it) {
            const QJsonObject a = it->toObject();
            if (!it->isObject() || !a.value(QStringLiteral("protNFe")).isString() ||
                !a.value(QStringLiteral("recibo")).isString())
                return falha(QStringLiteral("a autorização da chave %1 está incompleta").arg(it.key()));
            e.autorizadas.insert(it.key(), {a.value(QStringLiteral("protNFe")).toString(),
                                            a.value(QStringLiteral("recibo")).toString()});
        }
        for (auto it = eventos.begin(); it != eventos.end(); ++it) {
            if (!it->isArray())
                return falha(QStringLiteral("os eventos da chave %1 não são uma lista").arg(it.key()));
            QList<Estado::Evento> l;
            for (const QJsonValue& v : it->toArray()) {
                const QJsonObject ev = v.toObject();
                if (!v.isObject() || !inteiro(ev, "tpEvento") || !inteiro(ev, "nSeqEvento") ||
                    !ev.value(QStringLiteral("procEventoNFe")).isString())
                    return falha(QStringLiteral("um evento da chave %1 está incompleto").arg(it.key()));
                l << Estado::Evento{ev.value(QStringLiteral("tpEvento")).toInt(),
                                    ev.value(QStringLiteral("nSeqEvento")).toInt(),
                                    ev.value(QStringLiteral("procEventoNFe")).toString()};
            }
            e.eventos.insert(it.key(), l);
        }
        for (const QJsonValue& v : faixas) {
            const QJsonObject f = v.toObject();
            if (!v.isObject() || !f.value(QStringLiteral("CNPJ")).isString() || !inteiro(f, "ano") ||
                !inteiro(f, "mod") || !inteiro(f, "serie") || !inteiro(f, "nNFIni") || !inteiro(f, "nNFFin") ||
                !f.value(QStringLiteral("nProt")).isString())
                return falha(QStringLiteral("uma faixa inutilizada está incompleta"));
            e.inutilizadas << Estado::Faixa{f.value(QStringLiteral("CNPJ")).toString(),
                                            f.value(QStringLiteral("ano")).toInt(),
                                            f.value(QStringLiteral("mod")).toInt(),
                                            f.value(QStringLiteral("serie")).toInt(),
                                            qint64(f.value(QStringLiteral("nNFIni")).toDouble()),
                                            qint64(f.value(QStringLiteral("nNFFin")).toDouble()),
                                            f.value(QStringLiteral("nProt")).toString()};
        }
        return e;
    }

    QString defeito;

private:
    std::nullopt_t falha(const QString& d)
    {
        defeito = d;
        return std::nullopt;
    }
    static bool inteiro(const QJsonObject& o, const char* nome)
    {
        const QJsonValue v = o.value(QLatin1String(nome));
        return v.isDouble() && v.toDouble() == double(qint64(v.toDouble())) && v.toDouble() >= 0;
    }
    bool contador(const QJsonObject& o, const char* nome, qint64& valor)
    {
        if (!inteiro(o, nome)) {
            defeito = QStringLiteral("o contador \"%1\" falta ou não é um número inteiro").arg(QLatin1String(nome));
            return false;
        }
        valor = qint64(o.value(QLatin1String(nome)).toDouble());
        return true;
    }
    bool objeto(const QJsonObject& o, const char* nome, QJsonObject& valor)
    {
        if (!o.value(QLatin1String(nome)).isObject()) {
            defeito = QStringLiteral("a parte \"%1\" falta ou não é um objeto").arg(QLatin1String(nome));
            return false;
        }
        valor = o.value(QLatin1String(nome)).toObject();
        return true;
    }
    bool lista(const QJsonObject& o, const char* nome, QJsonArray& valor)
    {
        if (!o.value(QLatin1String(nome)).isArray()) {
            defeito = QStringLiteral("a parte \"%1\" falta ou não é uma lista").arg(QLatin1String(nome));
            return false;
        }
        valor = o.value(QLatin1String(nome)).toArray();
        return true;
    }
    static bool textos(const QJsonArray& a, QStringList& l)
    {
        for (const QJsonValue& v : a) {
            if (!v.isString())
                return false;
            l << v.toString();
        }
        return true;
    }
};

// A state file too large to be one this program wrote for a test environment is not read whole.
constexpr qint64 kTamanhoMaximoEstado = 512LL * 1024 * 1024;

// ---- the answers -----------------------------------------------------------------------------

// What the homologation environment answers, kept for the later queries (and, with a state file,
// for the later runs).
class Homologacao {
public:
    Homologacao(SefazStub& stub, const QString& arquivo) : stub_(stub), arquivo_(arquivo)
    {
        if (!arquivo_.isEmpty())
            Abrir();
    }

    void Instalar()
    {
        using R = SefazStub::Recebido;
        stub_.roteiro(QStringLiteral("NfeStatusServico"), {[](const R& r) {
            Registrar(r, QStringLiteral("107"));
            return zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"));
        }});
        const auto guardando = [this](Servico servico, Falha falha = nullptr) {
            return QList<SefazStub::Resposta>{[this, servico, falha](const R& r) { return Guardando(r, servico, falha); }};
        };
        stub_.roteiro(QStringLiteral("NfeAutorizacao"), guardando(&Homologacao::Autorizar, FalhaEnvio));
        stub_.roteiro(QStringLiteral("NfeRetAutorizacao"), guardando(&Homologacao::Recibo));
        stub_.roteiro(QStringLiteral("NfeConsultaProtocolo"), guardando(&Homologacao::Consulta));
        stub_.roteiro(QStringLiteral("RecepcaoEvento"), guardando(&Homologacao::Eventos, FalhaEvento));
        stub_.roteiro(QStringLiteral("NfeInutilizacao"), guardando(&Homologacao::Inutilizar, FalhaInutilizacao));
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

    QStringList avisos;

private:
    // The file is ours alone while we live; what it holds is read once.
    void Abrir()
    {
        const QString pasta = QFileInfo(arquivo_).absolutePath();
        if (!zel::sys::criarPastaPrivada(pasta))
            throw std::runtime_error(QStringLiteral("não foi possível criar a pasta %1").arg(pasta).toStdString());
        try {
            trava_ = std::make_unique<zel::sys::TravaDeNome>(arquivo_);
        } catch (const zel::sys::NomeEmUso&) {
            throw std::runtime_error(
                QStringLiteral("o estado %1 já está em uso por outra autoridade fiscal local").arg(arquivo_).toStdString());
        } catch (const zel::sys::ErroGravacao& e) {
            throw std::runtime_error(QStringLiteral("não foi possível reservar o estado %1: %2")
                                         .arg(arquivo_, e.motivo())
                                         .toStdString());
        }
        const QFileInfo info(arquivo_);
        if (!info.exists() && !info.isSymLink())
            return;
        QString defeito;
        QFile f(arquivo_);
        if (info.isSymLink() || !info.isFile()) {
            defeito = QStringLiteral("não é um arquivo comum");
        } else if (info.size() > kTamanhoMaximoEstado) {
            defeito = QStringLiteral("tem %1 MB, mais do que o estado desta autoridade pode ter")
                          .arg(info.size() / (1024 * 1024));
        } else if (!f.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(
                QStringLiteral("não foi possível ler o estado %1: %2").arg(arquivo_, f.errorString()).toStdString());
        } else {
            LeitorEstado leitor;
            if (const std::optional<Estado> e = leitor.Ler(f.readAll())) {
                estado_ = *e;
                return;
            }
            defeito = leitor.defeito;
        }
        f.close();
        PorDeLado(defeito);
    }

    // Nothing is deleted: the file goes beside itself, and the counters start past any number
    // the lost state could have given (one a second at most since 1970).
    void PorDeLado(const QString& defeito)
    {
        const QString base = arquivo_ + QStringLiteral(".danificado");
        QString novo = base;
        for (int n = 2; zel::sys::nameTaken(novo); ++n)
            novo = base + QString::number(n);
        if (!QFile::rename(arquivo_, novo))
            throw std::runtime_error(QStringLiteral("o estado %1 está danificado (%2) e não foi possível pô-lo de lado "
                                                    "em %3: nada foi mudado")
                                         .arg(arquivo_, defeito, novo)
                                         .toStdString());
        const qint64 relogio = QDateTime::currentSecsSinceEpoch();
        estado_.protocolos = relogio;
        estado_.recibos = relogio;
        // Kept at once: a start that gave no number before ending would begin from nothing.
        try {
            Gravar();
        } catch (const zel::sys::ErroGravacao& e) {
            throw std::runtime_error(QStringLiteral("não foi possível gravar o estado %1: %2")
                                         .arg(arquivo_, e.motivo())
                                         .toStdString());
        }
        avisos << QStringLiteral("O estado guardado em %1 está danificado: %2. Ele foi posto de lado em %3; a "
                                 "autoridade fiscal local começa sem as notas, eventos e inutilizações anteriores (a "
                                 "consulta de uma nota anterior responde 217), e os números de recibo e protocolo "
                                 "seguem do relógio, sem repetir os já dados.")
                       .arg(arquivo_, defeito, novo);
    }

    using Servico = QString (Homologacao::*)(const SefazStub::Recebido&);
    using Falha = QString (*)(const QString& xMotivo);

    // Each answer is given only once what it changed is kept: a write that fails undoes the change
    // and the request gets the authority's unexpected-error answer (999) instead. Every change
    // draws a receipt or a protocol number, so unchanged counters mean nothing to keep.
    QString Guardando(const SefazStub::Recebido& r, Servico servico, Falha falha = nullptr)
    {
        QMutexLocker l(&mutex_);
        const Estado antes = estado_;
        const QString resposta = (this->*servico)(r);
        if (arquivo_.isEmpty() || (antes.protocolos == estado_.protocolos && antes.recibos == estado_.recibos))
            return resposta;
        try {
            Gravar();
        } catch (const zel::sys::ErroGravacao& e) {
            estado_ = antes;
            const QString motivo = QStringLiteral("não foi possível gravar o estado %1: %2").arg(arquivo_, e.motivo());
            Registrar(r, QStringLiteral("999, ") + motivo);
            QTextStream(stderr) << "AVISO: " << motivo << Qt::endl;
            return falha(QStringLiteral("Rejeição: Erro não catalogado (%1)").arg(motivo));
        }
        return resposta;
    }

    void Gravar()
    {
        zel::sys::gravarArquivo(arquivo_, QJsonDocument(ParaJson(estado_)).toJson(QJsonDocument::Compact),
                                zel::sys::Publicacao::Substituir);
    }

    static QString FalhaEnvio(const QString& m) { return zeltest::RetEnviNFeAssinc(999, m, QString()); }
    static QString FalhaEvento(const QString& m) { return zeltest::RetEnvEvento(999, m); }
    static QString FalhaInutilizacao(const QString& m) { return zeltest::RetInutNFe(999, m); }

    QString NovoProtocolo(const QString& cUF)
    {
        return QStringLiteral("1%1%2%3")
            .arg(cUF.isEmpty() ? QStringLiteral("35") : cUF)
            .arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'))
            .arg(++estado_.protocolos, 10, 10, QLatin1Char('0'));
    }

    // One protocol per note of the batch: authorised when it is a note of the test environment
    // that the authority does not know yet under its number.
    QStringList Protocolos(const SefazStub::Recebido& r, const QString& recibo)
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
            if (estado_.autorizadas.contains(n.chave)) {
                const QString original = estado_.autorizadas.value(n.chave).recibo;
                l << zeltest::ProtNFe(n.chave, 204,
                                      original.isEmpty()
                                          ? QStringLiteral("Rejeição: Duplicidade de NF-e")
                                          : QStringLiteral("Rejeição: Duplicidade de NF-e [nRec:%1]").arg(original),
                                      QString(), n.digest);
                continue;
            }
            // A note issued in EPEC contingency (emission type 4 in its key) is authorised only
            // with its registered EPEC, and only when it carries what the EPEC declared.
            if (n.chave.mid(34, 1) == QLatin1String("4")) {
                const Estado::Evento* epec = estado_.EventoDe(n.chave, kEPEC);
                const qsizetype fim = r.dados.indexOf("</NFe>", de);
                const QByteArray nota = r.dados.mid(de, fim < 0 ? -1 : fim - de);
                if (!epec) {
                    l << zeltest::ProtNFe(n.chave, 468,
                                          QStringLiteral("Rejeição: NF-e com Tipo Emissão = 4, sem EPEC correspondente"),
                                          QString(), n.digest);
                    continue;
                }
                if (!(DeclaradoNoEPEC(epec->procEvento.toUtf8()) == DaNota(nota))) {
                    l << zeltest::ProtNFe(n.chave, 467, QStringLiteral("Rejeição: Dados da NF-e divergentes do EPEC"),
                                          QString(), n.digest);
                    continue;
                }
            }
            if (estado_.Inutilizado(NumeroDaChave(n.chave))) {
                l << zeltest::ProtNFe(n.chave, 206,
                                      QStringLiteral("Rejeição: NF-e já está inutilizada na Base de dados da SEFAZ"),
                                      QString(), n.digest);
                continue;
            }
            // The protocol as given now (its moment and the note's digest) is the one found again.
            const QString prot = zeltest::ProtNFe(n.chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                                  NovoProtocolo(cUF), n.digest);
            estado_.autorizadas.insert(n.chave, {prot, recibo});
            l << prot;
        }
        return l;
    }

    QString Autorizar(const SefazStub::Recebido& r)
    {
        const bool sincrono = Entre(r.dados, "<indSinc>", "</indSinc>") == QLatin1String("1");
        if (sincrono && r.notas.size() > 1) {
            Registrar(r, QStringLiteral("452"));
            return zeltest::RetEnviNFeAssinc(
                452, QStringLiteral("Rejeição: Solicitada resposta síncrona para Lote com mais de uma NF-e (indSinc=1)"),
                QString());
        }
        if (sincrono) {
            const QStringList prot = Protocolos(r, QString());
            Registrar(r, QStringLiteral("104, %1 nota(s)").arg(prot.size()));
            QString t = zeltest::RetEnviNFeAssinc(104, QStringLiteral("Lote processado"), QString());
            return t.insert(t.lastIndexOf(QStringLiteral("</retEnviNFe>")), prot.join(QString()));
        }
        const QString recibo = QStringLiteral("35%1").arg(++estado_.recibos, 13, 10, QLatin1Char('0'));
        estado_.lotes.insert(recibo, Protocolos(r, recibo));
        Registrar(r, QStringLiteral("103, recibo %1").arg(recibo));
        return zeltest::RetEnviNFeAssinc(103, QStringLiteral("Lote recebido com sucesso"), recibo);
    }

    QString Recibo(const SefazStub::Recebido& r)
    {
        const QString recibo = Entre(r.dados, "<nRec>", "</nRec>");
        if (!estado_.lotes.contains(recibo)) {
            Registrar(r, QStringLiteral("106"));
            return zeltest::RetConsReciNFe(106, QStringLiteral("Rejeição: Lote não localizado"), recibo);
        }
        Registrar(r, QStringLiteral("104, recibo %1").arg(recibo));
        return zeltest::RetConsReciNFe(104, QStringLiteral("Lote processado"), recibo, estado_.lotes.value(recibo));
    }

    QString Consulta(const SefazStub::Recebido& r)
    {
        const QString chave = Entre(r.dados, "<chNFe>", "</chNFe>");
        if (!estado_.autorizadas.contains(chave)) {
            Registrar(r, QStringLiteral("217"));
            return zeltest::RetConsSitNFe(217, kNaoConsta, chave);
        }
        const QString prot = estado_.autorizadas.value(chave).protNFe;
        QString eventos;
        for (const Estado::Evento& e : estado_.eventos.value(chave))
            eventos += e.procEvento;
        if (estado_.Cancelada(chave)) {
            Registrar(r, QStringLiteral("101"));
            return zeltest::RetConsSitNFe(101, QStringLiteral("Cancelamento de NF-e homologado"), chave, prot, eventos);
        }
        Registrar(r, QStringLiteral("100"));
        return zeltest::RetConsSitNFe(100, QStringLiteral("Autorizado o uso da NF-e"), chave, prot, eventos);
    }

    QString Eventos(const SefazStub::Recebido& r)
    {
        if (!TextosDosEventos(r.dados)) {
            Registrar(r, QStringLiteral("215, justificativa ou correção fora dos limites"));
            return zeltest::RetEnvEvento(215, kFalhaSchema);
        }
        QStringList ret;
        for (const QByteArray& evento : ElementosEvento(r.dados)) {
            const QString chave = Entre(evento, "<chNFe>", "</chNFe>");
            const int tipo = Entre(evento, "<tpEvento>", "</tpEvento>").toInt();
            const int seq = Entre(evento, "<nSeqEvento>", "</nSeqEvento>").toInt();
            bool registrado = false;
            for (const Estado::Evento& e : estado_.eventos.value(chave))
                registrado = registrado || (e.tipo == tipo && e.sequencia == seq);
            const QString recusaEPEC = tipo == kEPEC ? RecusaEPEC(evento, chave) : QString();
            if (Entre(evento, "<tpAmb>", "</tpAmb>") != QLatin1String("2")) {
                ret << zeltest::RetEvento(chave, tipo, seq, 252, kAmbienteErrado, QString());
            } else if (!recusaEPEC.isEmpty()) {
                ret << zeltest::RetEvento(chave, tipo, seq, recusaEPEC.left(3).toInt(), recusaEPEC.mid(4), QString());
            } else if (tipo == kEPEC) {
                // The declaration of a note the authority has not received yet: registered, tied
                // to no note (136), with its registration number and moment.
                const QString resposta =
                    zeltest::RetEvento(chave, tipo, seq, 136, QStringLiteral("Evento registrado, mas não vinculado a NF-e"),
                                       NovoProtocolo(QStringLiteral("91")));
                estado_.eventos[chave] << Estado::Evento{
                    tipo, seq,
                    QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                        QString::fromUtf8(evento) + resposta + QStringLiteral("</procEventoNFe>")};
                ret << resposta;
            } else if (!estado_.autorizadas.contains(chave)) {
                ret << zeltest::RetEvento(chave, tipo, seq, 217, kNaoConsta, QString());
            } else if (registrado) {
                ret << zeltest::RetEvento(chave, tipo, seq, 573, QStringLiteral("Rejeição: Duplicidade de Evento"),
                                          QString());
            } else {
                const QString resposta =
                    zeltest::RetEvento(chave, tipo, seq, 135, QStringLiteral("Evento registrado e vinculado a NF-e"),
                                       NovoProtocolo(chave.left(2)));
                estado_.eventos[chave] << Estado::Evento{
                    tipo, seq,
                    QStringLiteral("<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                        QString::fromUtf8(evento) + resposta + QStringLiteral("</procEventoNFe>")};
                ret << resposta;
            }
        }
        Registrar(r, QStringLiteral("128, %1 evento(s)").arg(ret.size()));
        return zeltest::RetEnvEvento(128, QStringLiteral("Lote de Evento Processado"), ret);
    }

    // Why the national environment refuses an EPEC, as "cStat xMotivo"; empty when it registers
    // it. The rules of the EPEC technical note this environment holds to: the key must name
    // emission type 4, one EPEC per key, and the moment of issue not after the moment of receipt.
    QString RecusaEPEC(const QByteArray& evento, const QString& chave) const
    {
        if (chave.mid(34, 1) != QLatin1String("4"))
            return QStringLiteral("616 Rejeição: Chave de Acesso com tipo de emissão diferente de 4 (posição 35 da "
                                  "Chave de Acesso)");
        if (estado_.EventoDe(chave, kEPEC))
            return QStringLiteral("573 Rejeição: Duplicidade de Evento");
        const QString dhEmi = Entre(evento, "<dhEmi>", "</dhEmi>");
        const QDateTime emissao = QDateTime::fromString(dhEmi, Qt::ISODate);
        // A few minutes of clock difference are tolerated, as the authority does.
        if (!emissao.isValid() || emissao > QDateTime::currentDateTimeUtc().addSecs(300))
            return QStringLiteral("703 Rejeição: Data-Hora de Emissão posterior ao horário de recebimento");
        return {};
    }

    QString Inutilizar(const SefazStub::Recebido& r)
    {
        const QByteArray& d = r.dados;
        if (!JustificativaValida(Entre(d, "<xJust>", "</xJust>"))) {
            Registrar(r, QStringLiteral("215, justificativa fora de 15 a 255 caracteres"));
            return zeltest::RetInutNFe(215, kFalhaSchema);
        }
        const bool teste = Entre(d, "<tpAmb>", "</tpAmb>") == QLatin1String("2");
        const QString cUF = Entre(d, "<cUF>", "</cUF>");
        Estado::Faixa faixa{Entre(d, "<CNPJ>", "</CNPJ>"),
                            Entre(d, "<ano>", "</ano>").toInt(),
                            Entre(d, "<mod>", "</mod>").toInt(),
                            Entre(d, "<serie>", "</serie>").toInt(),
                            Entre(d, "<nNFIni>", "</nNFIni>").toLongLong(),
                            Entre(d, "<nNFFin>", "</nNFFin>").toLongLong(),
                            QString()};
        int cStat = teste ? 102 : 252;
        QString motivo = teste ? QStringLiteral("Inutilização de número homologado") : kAmbienteErrado;
        if (teste) {
            for (const Estado::Faixa& f : std::as_const(estado_.inutilizadas))
                if (f.cnpj == faixa.cnpj && f.modelo == faixa.modelo && f.serie == faixa.serie &&
                    f.inicio <= faixa.fim && faixa.inicio <= f.fim) {
                    cStat = 256;
                    motivo = QStringLiteral("Rejeição: Uma NF-e da faixa já está inutilizada na Base de dados da SEFAZ");
                }
            for (auto it = estado_.autorizadas.cbegin(); cStat == 102 && it != estado_.autorizadas.cend(); ++it) {
                if (faixa.Contem(NumeroDaChave(it.key()))) {
                    cStat = 241;
                    motivo = QStringLiteral("Rejeição: Um número da faixa já foi utilizado");
                }
            }
        }
        if (cStat == 102) {
            faixa.protocolo = NovoProtocolo(cUF);
            estado_.inutilizadas << faixa;
        }
        Registrar(r, QString::number(cStat));
        return QStringLiteral("<retInutNFe versao=\"%1\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
                              "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo>"
                              "<cUF>%4</cUF><ano>%5</ano><CNPJ>%6</CNPJ><mod>%7</mod><serie>%8</serie>"
                              "<nNFIni>%9</nNFIni><nNFFin>%10</nNFFin><dhRecbto>%11</dhRecbto>%12</infInut></retInutNFe>")
            .arg(r.versaoLayout, QString::number(cStat), motivo, cUF, Entre(d, "<ano>", "</ano>"),
                 Entre(d, "<CNPJ>", "</CNPJ>"), Entre(d, "<mod>", "</mod>"), Entre(d, "<serie>", "</serie>"),
                 Entre(d, "<nNFIni>", "</nNFIni>"))
            .arg(Entre(d, "<nNFFin>", "</nNFFin>"),
                 QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate),
                 faixa.protocolo.isEmpty() ? QString()
                                           : QStringLiteral("<nProt>") + faixa.protocolo + QStringLiteral("</nProt>"));
    }

    SefazStub& stub_;
    const QString arquivo_;
    std::unique_ptr<zel::sys::TravaDeNome> trava_;
    QMutex mutex_;
    Estado estado_;
};

} // namespace

struct RespostasHomologacao::Impl {
    Impl(SefazStub& stub, const QString& arquivo) : h(stub, arquivo) {}
    Homologacao h;
};

RespostasHomologacao::RespostasHomologacao(SefazStub& stub, const QString& ArquivoEstado)
    : d(std::make_unique<Impl>(stub, ArquivoEstado))
{
    d->h.Instalar();
}

RespostasHomologacao::~RespostasHomologacao() = default;

QStringList RespostasHomologacao::Avisos() const { return d->h.avisos; }

QString RespostasHomologacao::ArquivoEstadoPadrao()
{
    return zel::sys::userDataFile(QStringLiteral("sefaz_local/homologacao.json"));
}

} // namespace zeltest
