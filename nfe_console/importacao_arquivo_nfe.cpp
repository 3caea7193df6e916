#include "nfe_console/importacao_arquivo_nfe.h"

#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal/chave_acesso_nf.h"
#include "fiscal/importacao_nfe.h"
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_console/recusa_documento.h"
#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"
#include "platform/sys/system.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace zel::console {

namespace {

const QString kNada = QStringLiteral(" Nenhuma nota foi importada.");

// A CNPJ or CPF without its marks (a CNPJ's capital letters kept).
QString digitos(const QString& s) { return vorq::FiltrarCNPJ(s); }

// As the layout writes nNF: 1 to 9 digits, the first not a zero.
bool numeroValido(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[1-9][0-9]{0,8}$"));
    return re.match(s).hasMatch();
}

// nNF of every B record of a TXT file (the seventh field in every version of the layout).
QStringList numerosEscritosTXT(const QByteArray& dados)
{
    QStringList numeros;
    for (const QByteArray& bruta : dados.split('\n')) {
        const QString linha = QString::fromLatin1(bruta).trimmed();
        if (!linha.startsWith(QLatin1String("B|"), Qt::CaseInsensitive))
            continue;
        const QStringList campos = linha.split(QLatin1Char('|'));
        numeros << (campos.size() > 7 ? campos[7].trimmed() : QString());
    }
    return numeros;
}

QString nomeDaNota(const TNFe& n)
{
    const QString chave = fiscal::ChaveDocumento(n);
    return chave.isEmpty() ? QStringLiteral("de número %1").arg(n.Ide.nNF, 9, 10, QLatin1Char('0'))
                           : QStringLiteral("de chave de acesso %1").arg(chave);
}

// The key holds (check digit) and names the note's issuer, model, series and number.
bool chaveConfere(const TNFe& n, const QString& chave)
{
    if (!fiscal::ChaveAcessoNFValida(chave))
        return false;
    return chave.mid(6, 14) == digitos(n.Emit.CNPJCPF).rightJustified(14, QLatin1Char('0'))
           && chave.mid(20, 2).toInt() == n.Ide.modelo && chave.mid(22, 3).toInt() == n.Ide.serie
           && chave.mid(25, 9).toInt() == n.Ide.nNF;
}

// What the reading found of one note before it was read: whether it is signed and carries a
// protocol (the text read is only what its shape check and signature check let through).
struct Verificada {
    bool assinada = false;
    bool comProtocolo = false;
};

// The note named by its document's Id (not verified yet: only to say which one was refused).
QString nomeDoDocumento(const vorq::TDocumentoFiscal& doc, const QString& arquivo)
{
    const QString id = doc.Id();
    const QString chave = id.mid(3);
    if (id.startsWith(QLatin1String("NFe")) && chave.size() == 44 && vorq::FiltrarChave(chave) == chave)
        return QStringLiteral("de chave de acesso %1").arg(chave);
    return QStringLiteral("do arquivo \"%1\"").arg(arquivo);
}

// The refusal of one note, empty when it may be imported.
QString Recusa(vorq::NotaFiscal& nota, const Verificada& v, const QString& cnpjEmpresa)
{
    const TNFe& n = nota.NFe();
    const QString nome = nomeDaNota(n);
    const bool propria = !cnpjEmpresa.isEmpty() && digitos(n.Emit.CNPJCPF) == cnpjEmpresa;
    if (propria && !v.assinada && !v.comProtocolo)
        return {};   // the company's own note not yet sent: imported to be sent
    if (!v.assinada)
        return QStringLiteral("A NFe %1 não tem assinatura digital: de outro emitente, só notas assinadas e autorizadas "
                              "pela SEFAZ podem ser importadas.")
                   .arg(nome) + kNada;

    const QString chave = fiscal::ChaveDocumento(n);
    if (!chaveConfere(n, chave))
        return QStringLiteral("A chave de acesso da NFe %1 não confere com o emitente, o modelo, a série e o número "
                              "da nota.")
                   .arg(nome) + kNada;
    if (propria && !v.comProtocolo)
        return {};   // signed, not yet sent

    const TProcNFe& prot = n.procNFe;
    if (!v.comProtocolo || prot.cStat == 0)
        return QStringLiteral("A NFe %1 não traz o protocolo de autorização da SEFAZ: só notas autorizadas podem ser "
                              "importadas.")
                   .arg(nome) + kNada;
    if (prot.cStat != 100 && prot.cStat != 150)
        return QStringLiteral("A NFe %1 não foi autorizada pela SEFAZ (situação %2: %3).")
                   .arg(nome)
                   .arg(prot.cStat)
                   .arg(prot.xMotivo.trimmed()) + kNada;
    if (prot.chNFe.trimmed() != chave || prot.digVal.trimmed().isEmpty()
        || prot.digVal.trimmed() != n.signature.DigestValue.trimmed())
        return QStringLiteral("O protocolo de autorização da NFe %1 não é o desta nota (a chave ou o resumo da "
                              "assinatura são outros).")
                   .arg(nome) + kNada;
    return {};
}

// A signature refused, in the words every road uses (recusa_documento.h).
QString RecusaAssinatura(const QString& nome, const vorq::TDocumentoFiscal::Verificacao& v)
{
    return TextoRecusa(v.Erro, v, QStringLiteral("A assinatura digital da NFe %1 não foi aceita.").arg(nome) + kNada);
}

// The XML notes of the text, each checked before a field of it is read: its shape, then its
// signature and signer when it is signed; only what passed is read. Empty when every note was
// read, else the refusal.
QString LerNotasXML(const QByteArray& dados, const QString& arquivo, vorq::TNotasFiscais& Notas,
                    QList<Verificada>& verificadas, QString& aviso)
{
    // (named only in a refusal)
    const auto nomeArquivo = [&arquivo] { return QFileInfo(arquivo).fileName(); };
    // One document through the door: empty when it was read, else the refusal.
    const auto ler = [&](const vorq::TDocumentoFiscal& doc) -> QString {
        if (doc.ElementoAssinado() != QLatin1String("infNFe"))
            return QStringLiteral("O arquivo \"%1\" traz um evento, não uma NF-e.").arg(nomeArquivo()) + kNada;
        Verificada v{doc.Assinado(), doc.ComProtocolo()};
        if (v.assinada) {
            const vorq::TDocumentoFiscal::Verificacao conferida = Notas.VorqNFe().ConferirDocumento(doc);
            if (!conferida.Aviso.isEmpty())
                aviso = conferida.Aviso;
            if (!conferida.Erro.isEmpty())
                return RecusaAssinatura(nomeDoDocumento(doc, nomeArquivo()), conferida);
        }
        vorq::NotaFiscal& n = Notas.AdicionarDocumento(doc);
        n.NomeArq = arquivo;
        verificadas << v;
        return {};
    };
    // A file of one note, as most are, goes through the door whole, without being cut first: when
    // the door's own reading takes it as one NFe or nfeProc (UTF-8, no comment, CDATA or
    // instruction: every '<' in it is markup), the cut below would give that root and nothing
    // else. Anything else (a file of several notes, another encoding, a refusal) is cut, and each
    // piece's refusal is the one given.
    {
        std::optional<vorq::TDocumentoFiscal> inteiro;
        try {
            inteiro.emplace(dados);
        } catch (const vorq::EVorqDFeException&) {
        }
        if (inteiro && inteiro->Leitura()
            && (inteiro->Raiz() == QLatin1String("nfeProc") || inteiro->Raiz() == QLatin1String("NFe"))) {
            return ler(*inteiro);
        }
    }
    for (const QByteArray& texto : vorq::TNotasFiscais::DocumentosDoArquivo(dados)) {
        std::optional<vorq::TDocumentoFiscal> doc;
        try {
            doc.emplace(texto);
        } catch (const vorq::EVorqDFeException& e) {
            return QStringLiteral("O arquivo \"%1\" não traz uma NF-e na forma do leiaute.").arg(nomeArquivo()) + kNada
                   + QStringLiteral("\r") + e.Message();
        }
        const QString recusa = ler(*doc);
        if (!recusa.isEmpty())
            return recusa;
    }
    return Notas.Count() > 0 ? QString() : QStringLiteral("NFe Inválida.");
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

LeituraImportacao LerArquivoImportacao(const QString& Arquivo, vorq::TNotasFiscais& Notas, const QString& CNPJEmpresa)
{
    LeituraImportacao r;
    Notas.Clear();   // nothing of an earlier file stays behind a refusal
    const QString invalida = QStringLiteral("NFe Inválida.");
    // Refused by its size before it is read: a file that is not a regular one (a FIFO, a device)
    // is never read.
    QByteArray dados;
    qint64 tamanho = 0;
    switch (zel::sys::readRegularFile(Arquivo, kTamanhoMaximoArquivoNFe, dados, &tamanho)) {
    case zel::sys::LeituraArquivo::Lido:
        break;
    case zel::sys::LeituraArquivo::Grande:
        if (tamanho > kTamanhoMaximoArquivoNFe) {
            r.Recusa = QStringLiteral("O arquivo \"%1\" tem %2 MB, acima do limite de %3 MB para a importação de NF-e. "
                                      "Nada foi importado.")
                           .arg(QFileInfo(Arquivo).fileName(), megabytes(tamanho), megabytes(kTamanhoMaximoArquivoNFe));
            return r;
        }
        r.Recusa = invalida; // grew since it was measured
        return r;
    case zel::sys::LeituraArquivo::NaoAbriu:
    case zel::sys::LeituraArquivo::NaoEhComum:
        r.Recusa = invalida;
        return r;
    }
    QList<Verificada> verificadas;
    // A TXT file's numbers as written: a reader that keeps only the digits would turn "12A4" into
    // 124 (an XML note's number is checked by the door, in the layout's form).
    QStringList escritos;
    try {
        if (vorq::EhArquivoTXT(dados)) {
            if (!Notas.LoadFromFile(Arquivo, false) || Notas.Count() == 0)
                throw std::runtime_error("sem notas");
            verificadas.resize(Notas.Count());
            escritos = numerosEscritosTXT(dados);
        } else {
            r.Recusa = LerNotasXML(dados, Arquivo, Notas, verificadas, r.Aviso);
        }
    } catch (const std::exception&) {
        r.Recusa = invalida;
    }
    if (!r.Recusa.isEmpty()) {
        Notas.Clear();
        return r;
    }
    // A refused file leaves none of its notes behind: the console's other buttons act on the list.
    const auto recusar = [&](const QString& recusa) {
        Notas.Clear();
        r.Recusa = recusa;
        return r;
    };
    for (const QString& numero : escritos)
        if (!numeroValido(numero))
            return recusar(QStringLiteral("O número da NFe (nNF) \"%1\" não é um número válido.").arg(numero) + kNada);

    const QString empresa = digitos(CNPJEmpresa);
    for (int i = 0; i < Notas.Count(); ++i) {
        const QString recusa = Recusa(Notas.Items(i), verificadas[i], empresa);
        if (!recusa.isEmpty())
            return recusar(recusa);
    }
    r.Documentos.reserve(Notas.Count());
    for (int i = 0; i < Notas.Count(); ++i)
        r.Documentos << &Notas.Items(i).NFe();
    return r;
}

} // namespace zel::console
