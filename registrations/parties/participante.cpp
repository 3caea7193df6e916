#include "registrations/parties/participante.h"

#include "app/config/pesquisa_sql.h"
#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <stdexcept>

using zel::db::DataSet;
using zel::db::Query;

namespace participantes {

QString PadraoContem(const QString& texto) { return ::PadraoContem(texto); }

namespace {

bool separarParte(const QString& parte, QString& ddd, QString& numero)
{
    ddd.clear();
    numero.clear();
    if (parte.isEmpty())
        return true;
    if (!parte.startsWith(QLatin1Char('(')))
        return false;
    const qsizetype fecha = parte.indexOf(QLatin1Char(')'));
    if (fecha < 0)
        return false;
    ddd = parte.mid(1, fecha - 1);
    numero = parte.mid(fecha + 1);
    return ddd.size() <= 3 && numero.size() <= 20;
}

} // namespace

Telefones SepararTelefone(const QString& texto)
{
    Telefones t;
    QString s = texto;
    s.remove(QLatin1Char(' '));
    s = s.trimmed();
    const qsizetype barra = s.indexOf(QLatin1Char('/'));
    const QString a = barra < 0 ? QString() : s.left(barra);
    const QString b = barra < 0 ? s : s.mid(barra + 1);
    t.ok = separarParte(b, t.ddd1, t.telefone1) && separarParte(a, t.ddd2, t.telefone2);
    if (!t.ok)
        t.ddd1 = t.telefone1 = t.ddd2 = t.telefone2 = QString();
    return t;
}

QString EnderecoSelecionado(int n) { return QStringLiteral("Endereço %1").arg(n); }

QStringList EnderecosSelecionaveis(int quantos)
{
    QStringList r;
    for (int n = 1; n <= quantos; ++n)
        r << EnderecoSelecionado(n);
    return r;
}

QString FormatarCpfCnpj(const QString& documento)
{
    // A CNPJ may carry capital letters in its first 12 places: they are kept, with the same marks.
    const QString d = vorq::FiltrarCNPJ(documento);
    if (d.size() == 11)
        return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12, 2);
    return {};
}

QString MascaraDocumento(bool cnpj)
{
    return cnpj ? QStringLiteral("AA.AAA.AAA/AAAA-99") : QStringLiteral("999.999.999-99");
}

int GetPossuiParticipante(const QString& documento)
{
    const QString doc = FormatarCpfCnpj(documento).trimmed();
    Query q(QStringLiteral("SELECT PRT_ID FROM PARTICIPANTE WHERE ((PRT_CNPJ = :PRT_CNPJ) OR (PRT_CPF = :PRT_CPF))"));
    q.bind(QStringLiteral("PRT_CNPJ"), doc).bind(QStringLiteral("PRT_CPF"), doc);
    q.exec();
    return q.next() ? q.value(0).toInt() : -1;
}

QString SqlDocumentoSemMarcas(const QString& coluna)
{
    return QStringLiteral("REPLACE(REPLACE(REPLACE(REPLACE(TRIM(%1), '.', ''), '-', ''), '/', ''), ' ', '')").arg(coluna);
}

int TransportadoraDoDocumento(const QString& documento)
{
    const QString doc = vorq::FiltrarCNPJ(documento);
    if (doc.isEmpty())
        return -1;
    const QString sql = QStringLiteral("SELECT codigo FROM transportadoras WHERE %1 = :DOC ORDER BY codigo LIMIT 1")
                            .arg(SqlDocumentoSemMarcas(QStringLiteral("cgccpf")));
    const QVariant v = Query::scalar(sql, {{QStringLiteral("DOC"), doc}});
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

QString NomeParticipante(int id)
{
    Query q(QStringLiteral("SELECT PRT_NOME FROM PARTICIPANTE WHERE PRT_ID = :PRT_ID"));
    q.bind(QStringLiteral("PRT_ID"), id);
    q.exec();
    return q.next() ? q.value(0).toString() : QString();
}

int ProximoIdParticipante(zel::db::Connection& c)
{
    // From the party counter (created once past the table's highest id), not the table's maximum
    // at each save: one atomic statement, given back by a rollback.
    return TUtil::ProximoCodigo(c, QStringLiteral("GEN_PARTICIPANTE_ID"),
                                QStringLiteral("clientes_fornecedores_colaboradores"), QStringLiteral("id"));
}

int IdPropostoParticipante()
{
    const QVariant v = Query::scalar(QStringLiteral("select max(id) as id from clientes_fornecedores_colaboradores"));
    return v.isValid() && !v.isNull() ? v.toInt() + 1 : 1;
}

int ContarDocumento(const QString& documento, int id)
{
    return Query::scalar(QStringLiteral("select count(1) as total from clientes_fornecedores_colaboradores "
                                        "where cnpj_cpf = :pcnpj_cpf and id <> :pid"),
                         {{QStringLiteral("pcnpj_cpf"), documento}, {QStringLiteral("pid"), id}})
        .toInt();
}

int BuscarDocumentoDoTipo(const QString& documento, const QString& tipo, int id)
{
    const QVariant v = Query::scalar(QStringLiteral("SELECT id FROM clientes_fornecedores_colaboradores "
                                                    "WHERE cnpj_cpf = :cnpj_cpf AND tipo_cadastro = :tipo AND id <> :ID"),
                                     {{QStringLiteral("cnpj_cpf"), documento},
                                      {QStringLiteral("tipo"), tipo},
                                      {QStringLiteral("ID"), id}});
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

bool AvisarDocumentoDuplicado(const DataSet& ds, const QString& documento)
{
    const int id = ds.state() == DataSet::State::Insert || ds.field(QStringLiteral("id")).isNull()
                       ? 0
                       : ds.field(QStringLiteral("id")).asInteger();
    if (ContarDocumento(documento, id) < 1)
        return false;
    zel::ui::Dialogs::instance().warning(
        QStringLiteral("Já existe um cadastro de cliente ou fornecedor com o mesmo CNPJ/CPF cadastrado!"));
    return true;
}

int CodigoDigitado(const QString& texto, const QString& proposto)
{
    if (texto.trimmed() == proposto)
        return -1;
    bool ok = false;
    const int id = texto.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return id;
}

int SalvarParticipante(DataSet& ds, int idDigitado, bool aplicar, const std::function<void(int)>& aoTomarId)
{
    // A new row takes its id inside the unit that inserts it, so no two users get the same one; an
    // existing row keeps its own. The unit may run more than once: the dataset is put back before
    // each run, and the screen hears of the id only once the row is stored.
    const bool novo = ds.state() == DataSet::State::Insert;
    const int id = zel::db::unit(ds.connection(), [&] {
        if (ds.state() == DataSet::State::Insert) {
            int proximo = idDigitado;
            if (idDigitado >= 0)
                TUtil::ReservarCodigo(ds.connection(), QStringLiteral("GEN_PARTICIPANTE_ID"),
                                      QStringLiteral("clientes_fornecedores_colaboradores"), QStringLiteral("id"),
                                      idDigitado);
            else
                proximo = ProximoIdParticipante(ds.connection());
            ds.field(QStringLiteral("id")).setValue(proximo);
        }
        const int gravado = ds.field(QStringLiteral("id")).asInteger();
        ds.post();
        if (aplicar)
            ds.applyUpdates();
        return gravado;
    });
    if (novo && aoTomarId)
        aoTomarId(id);
    return id;
}

LocalDaConsulta LocalizarConsulta(const QString& uf, const QString& cidade)
{
    LocalDaConsulta l;
    const QVariant pais = Query::scalar(QStringLiteral("Select id from pais where nome = :pnome "),
                                        {{QStringLiteral("pnome"), QStringLiteral("brasil")}});
    if (pais.isValid())
        l.idPais = pais;
    const QVariant estado = Query::scalar(QStringLiteral("Select id from estados where uf = :estado"),
                                          {{QStringLiteral("estado"), uf}});
    const QVariant idCidade = Query::scalar(
        QStringLiteral("Select id from cidades where nome = :cidade and  id_estado = :id_estado"),
        {{QStringLiteral("cidade"), cidade}, {QStringLiteral("id_estado"), estado.isValid() ? estado : QVariant(-1)}});
    l.idEstado = estado.isValid() ? estado.toInt() : -1;
    l.idCidade = idCidade.isValid() ? idCidade.toInt() : 0;
    return l;
}

int LarguraColuna(const QString& coluna)
{
    // Read once per database: the widths do not change while the program runs.
    static QString banco;
    static QHash<QString, int> larguras;
    const QString atual = Query::scalar(QStringLiteral("SELECT DATABASE()")).toString();
    if (atual != banco || larguras.isEmpty()) {
        larguras.clear();
        banco = atual;
        Query q(QStringLiteral("SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS "
                               "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'clientes_fornecedores_colaboradores'"));
        q.exec();
        while (q.next())
            larguras.insert(q.value(0).toString().toLower(), q.value(1).isNull() ? 0 : q.value(1).toInt());
    }
    return larguras.value(coluna.toLower(), 0);
}

QString CaberNaColuna(const QString& coluna, const QString& texto)
{
    const int n = LarguraColuna(coluna);
    return n > 0 && texto.size() > n ? texto.left(n) : texto;
}

} // namespace participantes
