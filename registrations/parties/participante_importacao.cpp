#include "registrations/parties/participante_importacao.h"

#include "platform/db/connection.h"
#include "registrations/parties/participante.h"
#include "platform/db/dataset.h"
#include "platform/text/texto.h"

using zel::db::DataSet;
using zel::db::Query;

namespace participantes {

namespace {

const char kEmitente[] = "do emitente";
const char kDestinatario[] = "do destinatário";

int idDe(const QString& sql, const QVariantMap& p)
{
    const QVariant v = Query::scalar(sql, p);
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

QString pessoa(const QString& documento)
{
    return documento.trimmed().size() == 11 ? QStringLiteral("Física") : QStringLiteral("Jurídica");
}

// A text of the note put in its column whole, or refused naming the note's field and group: the
// dialog's box holds no more than the column and would cut the rest unseen when saved.
void texto(DataSet& ds, const QString& coluna, const QString& valor, const char* campo, const char* grupo)
{
    const zel::db::Field* f = ds.findField(coluna);
    if (f && f->size() > 0)
        zel::texto::ConferirLimiteDeTexto(valor, f->size(),
                                          QLatin1String(campo) + QLatin1Char(' ') + QString::fromUtf8(grupo));
    ds.setValue(coluna, valor);
}

void endereco(DataSet& ds, int n, const QString& xLgr, const QString& nro, const QString& xCpl, const QString& xBairro,
              int cMun, int cPais, const char* grupo)
{
    const QString s = QString::number(n);
    texto(ds, QStringLiteral("endereco") + s, xLgr, "xLgr", grupo);
    // The complement as written (the participant's record in the fiscal files reads it).
    if (!xCpl.isEmpty())
        texto(ds, QStringLiteral("complemento") + s, xCpl, "xCpl", grupo);
    if (n == 3) {
        // numero3 is a number column: a text such as "S/N" stays for the user to fill.
        bool ok = false;
        const int v = nro.trimmed().toInt(&ok);
        if (ok)
            ds.setValue(QStringLiteral("numero3"), v);
    } else {
        texto(ds, QStringLiteral("numero") + s, nro, "nro", grupo);
    }
    texto(ds, QStringLiteral("bairro") + s, xBairro, "xBairro", grupo);
    const int cidade = GetCidade(QString::number(cMun).trimmed());
    if (cidade > 0)
        ds.setValue(QStringLiteral("id_cidade") + s, cidade);
    const int pais = GetPais(QString::number(cPais));
    if (pais > 0)
        ds.setValue(QStringLiteral("id_pais") + s, pais);
}

} // namespace

int GetCidade(const QString& CodigoIbge)
{
    return idDe(QStringLiteral("SELECT id FROM cidades WHERE ibge = :IBGE ORDER BY id LIMIT 1"),
                {{QStringLiteral("IBGE"), CodigoIbge}});
}

int GetCodigoCidade(const QString& NomeCidade, const QString& UF)
{
    return idDe(QStringLiteral("SELECT c.id FROM cidades c INNER JOIN estados e ON e.id = c.id_estado "
                               "WHERE UPPER(c.nome) = :NOME AND UPPER(e.uf) = :UF ORDER BY c.id LIMIT 1"),
                {{QStringLiteral("NOME"), NomeCidade}, {QStringLiteral("UF"), UF}});
}

int GetPais(const QString& CodigoIbge)
{
    return idDe(QStringLiteral("SELECT id FROM pais WHERE ibge = :IBGE ORDER BY id LIMIT 1"),
                {{QStringLiteral("IBGE"), CodigoIbge}});
}

QString CepDocumento(int CEP)
{
    // The document carries the postal code as a number: "01310-100" arrives as 1310100.
    return CEP > 0 ? QStringLiteral("%1").arg(CEP, 8, 10, QLatin1Char('0')) : QString();
}

int IndicadorIEDoDocumento(const QString& IE)
{
    const QString ie = IE.trimmed();
    if (ie.isEmpty())
        return 9;
    return ie.compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

void PrepararFornecedor(DataSet& ds, const TEmit& Emit)
{
    const TenderEmit& e = Emit.EnderEmit;
    ds.setValue(QStringLiteral("situacao"), QStringLiteral("Ativo"));
    ds.setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("fornecedor"));
    texto(ds, QStringLiteral("cnpj_cpf"), FormatarCpfCnpj(Emit.CNPJCPF), "CNPJ/CPF", kEmitente);
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(Emit.CNPJCPF));
    texto(ds, QStringLiteral("rg_inscestadual"), Emit.IE, "IE", kEmitente);
    ds.setValue(QStringLiteral("PRT_INDICADO_IE"), IndicadorIEDoDocumento(Emit.IE));
    // "nome" is the trade name ("Nome Fantasia"), "empresa" the legal name ("Razão Social"): the
    // note's xNome is the legal name, and a note without xFant gives the legal name for both.
    const bool semFantasia = Emit.xFant.trimmed().isEmpty();
    texto(ds, QStringLiteral("nome"), semFantasia ? Emit.xNome : Emit.xFant, semFantasia ? "xNome" : "xFant", kEmitente);
    texto(ds, QStringLiteral("empresa"), Emit.xNome, "xNome", kEmitente);
    texto(ds, QStringLiteral("PRT_IM"), Emit.IM, "IM", kEmitente);
    // The activity's code and the tax regime the note writes: CRT 1, 2 and 4 are the Simples
    // Nacional's (4 its micro-entrepreneur), 3 the normal regime.
    if (!Emit.CNAE.isEmpty())
        texto(ds, QStringLiteral("CNAE"), Emit.CNAE, "CNAE", kEmitente);
    ds.setValue(QStringLiteral("simples_nacional"),
                Emit.CRT == crtRegimeNormal ? QStringLiteral("Não") : QStringLiteral("Sim"));
    texto(ds, QStringLiteral("telefone1"), e.fone, "fone", kEmitente);
    ds.setValue(QStringLiteral("cep1"), CepDocumento(e.CEP));
    endereco(ds, 1, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.cPais, kEmitente);
    ds.setValue(QStringLiteral("end_nfe"), EnderecoSelecionado(1));
}

void PrepararCliente(DataSet& ds, const TDest& Dest, const TRetirada& Retirada, const TEntrega& Entrega)
{
    const TenderDest& e = Dest.EnderDest;
    ds.setValue(QStringLiteral("situacao"), QStringLiteral("Ativo"));
    texto(ds, QStringLiteral("cnpj_cpf"), FormatarCpfCnpj(Dest.CNPJCPF), "CNPJ/CPF", kDestinatario);
    ds.setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("cliente"));
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(Dest.CNPJCPF));
    texto(ds, QStringLiteral("rg_inscestadual"), Dest.IE, "IE", kDestinatario);
    // The recipient group carries the legal name only: it is the trade name too.
    texto(ds, QStringLiteral("nome"), Dest.xNome, "xNome", kDestinatario);
    texto(ds, QStringLiteral("empresa"), Dest.xNome, "xNome", kDestinatario);
    texto(ds, QStringLiteral("PRT_IM"), Dest.IM, "IM", kDestinatario);
    texto(ds, QStringLiteral("email1"), Dest.Email, "email", kDestinatario);
    texto(ds, QStringLiteral("telefone1"), e.fone, "fone", kDestinatario);
    ds.setValue(QStringLiteral("cep1"), CepDocumento(e.CEP));
    ds.setValue(QStringLiteral("PRT_INDICADO_IE"), TUtil::GetToIndicadorIE(Dest.indIEDest));
    texto(ds, QStringLiteral("suframa"), Dest.ISUF, "ISUF", kDestinatario);
    endereco(ds, 1, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.cPais, kDestinatario);
    ds.setValue(QStringLiteral("end_nfe"), EnderecoSelecionado(1));
    if (!Retirada.CNPJCPF.isEmpty()) {
        endereco(ds, 2, Retirada.xLgr, Retirada.nro, Retirada.xCpl, Retirada.xBairro, Retirada.cMun, 1058,
                 "do local de retirada");
        ds.setValue(QStringLiteral("end_cobranca"), EnderecoSelecionado(2));
    }
    if (!Entrega.CNPJCPF.isEmpty()) {
        endereco(ds, 3, Entrega.xLgr, Entrega.nro, Entrega.xCpl, Entrega.xBairro, Entrega.cMun, 1058,
                 "do local de entrega");
        ds.setValue(QStringLiteral("end_correio"), EnderecoSelecionado(3));
    }
}

void PrepararTransportadora(DataSet& ds, const TTransporta& t)
{
    const char* grupo = "do transportador";
    texto(ds, QStringLiteral("cgccpf"), t.CNPJCPF, "CNPJ/CPF", grupo);
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(t.CNPJCPF));
    texto(ds, QStringLiteral("insc_estadual"), t.IE, "IE", grupo);
    texto(ds, QStringLiteral("razaosocial"), t.xNome, "xNome", grupo);
    texto(ds, QStringLiteral("nome"), t.xNome, "xNome", grupo);
    texto(ds, QStringLiteral("endereco"), t.xEnder, "xEnder", grupo);
    const int cidade = GetCodigoCidade(t.xMun, t.UF);
    if (cidade > 0)
        ds.setValue(QStringLiteral("id_municipio"), cidade);
    const int pais = GetPais(QStringLiteral("1058"));
    if (pais > 0)
        ds.setValue(QStringLiteral("id_pais"), pais);
}

} // namespace participantes
